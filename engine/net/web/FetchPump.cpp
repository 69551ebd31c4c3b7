// The HTTP pump in the browser: the browser's fetch (emscripten's fetch API) behind the same
// interface as the desktop's libcurl pump. Fetch calls back from the page's event loop between
// frames; Poll ends the finished transfers in the frame after, as on the desktop. The browser keeps
// its own certificate and name checks. The limits curl keeps on the desktop (the whole time-out,
// the connect time-out, the stall limit, the body's cap) are kept here by a TransferWatch, checked
// at each progress report and each Poll.
#include <emscripten/emscripten.h>
#include <emscripten/fetch.h>

#include <algorithm>
#include <cstring>
#include <utility>

#include "engine/core/Log.h"
#include "engine/net/HttpPump.h"
#include "engine/net/TransferWatch.h"

namespace eng::net {

namespace {

// Transfers the browser has ended, with their error, waiting for the next Poll.
std::vector<std::pair<HttpRequest*, std::string>>& Ended() {
    static std::vector<std::pair<HttpRequest*, std::string>> ended;
    return ended;
}

// What a running request keeps for the browser: its header strings (name, value, ..., null) and
// its limits.
struct Transfer {
    std::vector<std::string> strings;
    std::vector<const char*> pointers;
    TransferWatch watch;
    explicit Transfer(const HttpOptions& options) : watch(options, emscripten_get_now()) {}
};

}  // namespace

HttpPump::HttpPump() {
    multi_ = nullptr;  // no curl multi handle: the browser runs the transfers
}

HttpPump::~HttpPump() {
    while (!running_.empty()) Cancel(*running_.back());
}

HttpRequestPtr HttpPump::Start(HttpRequestPtr request, const HttpOptions& options) {
    HttpRequest& r = *request;
    if (!r.url_.starts_with("http://") && !r.url_.starts_with("https://")) {
        r.Finish("only http and https URLs are fetched");
        return request;
    }
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    const char* method = r.method_ == HttpRequest::Method::Post   ? "POST"
                         : r.method_ == HttpRequest::Method::Head ? "HEAD"
                                                                  : "GET";
    std::strcpy(attr.requestMethod, method);
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    // The time-out is the watch's (with its own message), like the other limits.
    auto* transfer = new Transfer(options);
    for (const auto& h : options.headers) {
        const size_t colon = h.find(':');
        if (colon == std::string::npos) continue;
        size_t start = colon + 1;
        while (start < h.size() && h[start] == ' ') ++start;
        transfer->strings.push_back(h.substr(0, colon));
        transfer->strings.push_back(h.substr(start));
    }
    for (const auto& s : transfer->strings) transfer->pointers.push_back(s.c_str());
    transfer->pointers.push_back(nullptr);
    attr.requestHeaders = transfer->pointers.data();
    if (r.method_ == HttpRequest::Method::Post) {
        attr.requestData = r.requestBody_.data();
        attr.requestDataSize = r.requestBody_.size();
    }
    attr.userData = &r;
    r.maxBody_ = options.maxBodyBytes;
    // Both ends copy what the request keeps and close the fetch; Poll ends the request.
    auto ended = [](emscripten_fetch_t* fetch) {
        auto* req = static_cast<HttpRequest*>(fetch->userData);
        if (!req) return;  // cancelled
        req->status_ = fetch->status;
        // The answer's header lines, one at a time as curl hands them over.
        if (const size_t length = emscripten_fetch_get_response_headers_length(fetch)) {
            std::string all(length + 1, '\0');
            emscripten_fetch_get_response_headers(fetch, all.data(), all.size());
            all.resize(length);
            for (size_t at = 0; at < all.size();) {
                size_t end = all.find('\n', at);
                if (end == std::string::npos) end = all.size();
                std::string line = all.substr(at, end - at + 1);
                HttpRequest::OnHeader(line.data(), 1, line.size(), req);
                at = end + 1;
            }
        }
        std::string error;
        const auto bytes = static_cast<size_t>(fetch->numBytes);
        if (req->maxBody_ > 0 && bytes > req->maxBody_) {
            error = "the answer is larger than " + std::to_string(req->maxBody_) + " bytes";
        } else {
            if (bytes > 0) req->body_.assign(fetch->data, bytes);
            if (fetch->status == 0)
                error = std::string("the browser's fetch failed") + (fetch->statusText[0] ? ": " : "") +
                        fetch->statusText;
            else if (fetch->status >= 400)
                error = "HTTP " + std::to_string(fetch->status);
        }
        req->easy_ = nullptr;
        fetch->userData = nullptr;
        emscripten_fetch_close(fetch);
        Ended().emplace_back(req, std::move(error));
    };
    attr.onsuccess = ended;
    attr.onerror = ended;
    // The answer's headers, then its bytes as they come: the watch sees the transfer move.
    attr.onreadystatechange = [](emscripten_fetch_t* fetch) {
        auto* req = static_cast<HttpRequest*>(fetch->userData);
        if (req && req->headerList_ && fetch->readyState >= 2)
            static_cast<Transfer*>(req->headerList_)->watch.OnHeaders(emscripten_get_now());
    };
    attr.onprogress = [](emscripten_fetch_t* fetch) {
        auto* req = static_cast<HttpRequest*>(fetch->userData);
        if (!req || !req->headerList_) return;
        const uint64_t received = fetch->dataOffset + fetch->numBytes;
        const int64_t announced = fetch->totalBytes > 0 ? static_cast<int64_t>(fetch->totalBytes) : -1;
        static_cast<Transfer*>(req->headerList_)->watch.OnBody(received, announced, emscripten_get_now());
    };
    r.headerList_ = transfer;
    r.pump_ = this;
    running_.push_back(request);
    emscripten_fetch_t* fetch = emscripten_fetch(&attr, r.url_.c_str());
    if (!fetch) {
        Remove(r);
        r.Finish("the browser's fetch could not start");
        return request;
    }
    // A fetch that failed at once has called back (and closed itself) already.
    const bool endedAlready =
        std::any_of(Ended().begin(), Ended().end(), [&r](const auto& e) { return e.first == &r; });
    if (!endedAlready) r.easy_ = fetch;
    return request;
}

void HttpPump::Poll() {
    auto batch = std::move(Ended());
    Ended().clear();
    for (auto& [r, error] : batch) {
        HttpRequestPtr keep;
        for (auto& p : running_)
            if (p.get() == r) keep = p;
        if (!keep) continue;  // another pump's, or already cancelled
        Remove(*r);
        r->Finish(std::move(error));
    }
    // Transfers past one of their limits end now, as curl's would.
    if (running_.empty()) return;
    const double now = emscripten_get_now();
    std::vector<std::pair<HttpRequestPtr, std::string>> over;
    for (auto& p : running_)
        if (auto* t = static_cast<Transfer*>(p->headerList_))
            if (std::string why = t->watch.Verdict(now); !why.empty()) over.emplace_back(p, std::move(why));
    for (auto& [p, why] : over) {
        Remove(*p);
        p->Finish(std::move(why));
    }
}

void HttpPump::Remove(HttpRequest& r) {
    if (r.easy_) {
        auto* fetch = static_cast<emscripten_fetch_t*>(r.easy_);
        fetch->userData = nullptr;  // its end, if the browser still calls it, is ignored
        emscripten_fetch_close(fetch);
        r.easy_ = nullptr;
    }
    std::erase_if(Ended(), [&r](const auto& e) { return e.first == &r; });
    delete static_cast<Transfer*>(r.headerList_);
    r.headerList_ = nullptr;
    r.pump_ = nullptr;
    std::erase_if(running_, [&r](const HttpRequestPtr& p) { return p.get() == &r; });
}

}  // namespace eng::net
