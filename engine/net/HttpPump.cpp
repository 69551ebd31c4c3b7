#include "engine/net/HttpPump.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/net/CurlLibrary.h"

namespace eng::net {

HttpPump::HttpPump() {
    curl_ = CurlLibrary::Get();
    if (!curl_) return;  // logged
    // Once per process, on the main thread, before any other curl call.
    static const bool initialised = curl_->global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    if (!initialised) {
        Log::Error("HttpPump: curl_global_init failed; every request will fail");
        return;
    }
    multi_ = curl_->multi_init();
    if (!multi_) Log::Error("HttpPump: curl_multi_init failed; every request will fail");
}

HttpPump::~HttpPump() {
    while (!running_.empty()) Cancel(*running_.back());
    if (multi_) curl_->multi_cleanup(static_cast<CURLM*>(multi_));
}

HttpRequestPtr HttpPump::Start(HttpRequestPtr request, const HttpOptions& options) {
    HttpRequest& r = *request;
    CURL* easy = multi_ ? curl_->easy_init() : nullptr;
    if (!easy) {
        r.Finish("the HTTP client could not start");
        return request;
    }
    curl_->easy_setopt(easy, CURLOPT_URL, r.url_.c_str());
    curl_->easy_setopt(easy, CURLOPT_PRIVATE, &r);
    curl_->easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_->easy_setopt(easy, CURLOPT_ERRORBUFFER, r.errorBuffer_);
    curl_->easy_setopt(easy, CURLOPT_WRITEFUNCTION, &HttpRequest::OnBody);
    curl_->easy_setopt(easy, CURLOPT_WRITEDATA, &r);
    curl_->easy_setopt(easy, CURLOPT_HEADERFUNCTION, &HttpRequest::OnHeader);
    curl_->easy_setopt(easy, CURLOPT_HEADERDATA, &r);
    curl_->easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // Certificate and host name checks stay at curl's defaults (on).
    switch (r.method_) {
        case HttpRequest::Method::Post:
            curl_->easy_setopt(easy, CURLOPT_POST, 1L);
            curl_->easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                               static_cast<curl_off_t>(r.requestBody_.size()));
            curl_->easy_setopt(easy, CURLOPT_POSTFIELDS, r.requestBody_.data());
            break;
        case HttpRequest::Method::Head:
            curl_->easy_setopt(easy, CURLOPT_NOBODY, 1L);
            break;
        case HttpRequest::Method::Get:
            curl_->easy_setopt(easy, CURLOPT_HTTPGET, 1L);
            break;
    }
    curl_slist* headers = nullptr;
    // No "Expect: 100-continue" pause before a large body.
    if (r.method_ == HttpRequest::Method::Post) headers = curl_->slist_append(headers, "Expect:");
    for (const auto& h : options.headers) headers = curl_->slist_append(headers, h.c_str());
    if (headers) curl_->easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
    r.headerList_ = headers;
    r.maxBody_ = options.maxBodyBytes;
    if (options.timeoutMs > 0) curl_->easy_setopt(easy, CURLOPT_TIMEOUT_MS, options.timeoutMs);
    if (options.connectTimeoutMs > 0)
        curl_->easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, options.connectTimeoutMs);
    if (options.stallSeconds > 0) {
        curl_->easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl_->easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, options.stallSeconds);
    }
    if (curl_->multi_add_handle(static_cast<CURLM*>(multi_), easy) != CURLM_OK) {
        curl_->slist_free_all(headers);
        r.headerList_ = nullptr;
        curl_->easy_cleanup(easy);
        r.Finish("the HTTP client could not start");
        return request;
    }
    r.easy_ = easy;
    r.pump_ = this;
    running_.push_back(request);
    return request;
}

void HttpPump::Poll() {
    if (!multi_ || running_.empty()) return;
    auto* multi = static_cast<CURLM*>(multi_);
    int stillRunning = 0;
    const CURLMcode mc = curl_->multi_perform(multi, &stillRunning);
    if (mc != CURLM_OK) Log::Error(std::string("HttpPump: curl_multi_perform: ") + curl_->multi_strerror(mc));
    int queued = 0;
    while (CURLMsg* msg = curl_->multi_info_read(multi, &queued)) {
        if (msg->msg != CURLMSG_DONE) continue;
        HttpRequest* r = nullptr;
        curl_->easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &r);
        if (!r) continue;
        const CURLcode result = msg->data.result;
        long code = 0;
        curl_->easy_getinfo(msg->easy_handle, CURLINFO_RESPONSE_CODE, &code);
        r->status_ = code;
        std::string error;
        if (r->tooLarge_) {
            error = "the answer is larger than " + std::to_string(r->maxBody_) + " bytes";
        } else if (result != CURLE_OK) {
            error = curl_->easy_strerror(result);
            if (r->errorBuffer_[0]) error += std::string(": ") + r->errorBuffer_;
        } else if (code >= 400) {
            error = "HTTP " + std::to_string(code);
        }
        // Keep the request alive past its removal from the list.
        HttpRequestPtr keep;
        for (auto& p : running_)
            if (p.get() == r) keep = p;
        Remove(*r);
        r->Finish(std::move(error));
    }
}

void HttpPump::Remove(HttpRequest& r) {
    if (r.easy_) {
        auto* easy = static_cast<CURL*>(r.easy_);
        curl_->multi_remove_handle(static_cast<CURLM*>(multi_), easy);
        curl_->easy_cleanup(easy);
        r.easy_ = nullptr;
    }
    if (r.headerList_) {
        curl_->slist_free_all(static_cast<curl_slist*>(r.headerList_));
        r.headerList_ = nullptr;
    }
    r.pump_ = nullptr;
    std::erase_if(running_, [&r](const HttpRequestPtr& p) { return p.get() == &r; });
}

}  // namespace eng::net
