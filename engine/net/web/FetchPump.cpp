// The HTTP pump in the browser: the browser's fetch (emscripten's fetch API) behind the same
// interface as the desktop's libcurl pump. Fetch calls back from the page's event loop between
// frames; Poll ends the finished transfers in the frame after, as on the desktop. The browser keeps
// its own certificate and name checks; it has no connect time-out or stall limit, only the whole
// transfer's time-out.
#include <emscripten/fetch.h>

#include <algorithm>
#include <cstring>
#include <utility>

#include "engine/core/Log.h"
#include "engine/net/HttpPump.h"

namespace eng::net {

namespace {

HttpPump::Slot* owned = nullptr;

// Only for runs without an owner; the app's run keeps its pump in its own slot.
HttpPump::Slot& Unowned() {
    static HttpPump::Slot pump;
    return pump;
}

HttpPump::Slot& Program() {
    return owned ? *owned : Unowned();
}

// Transfers the browser has ended, with their error, waiting for the next Poll.
std::vector<std::pair<HttpRequest*, std::string>>& Ended() {
    static std::vector<std::pair<HttpRequest*, std::string>> ended;
    return ended;
}

// The request's header strings for the browser (name, value, ..., null), alive while it runs.
struct Headers {
    std::vector<std::string> strings;
    std::vector<const char*> pointers;
};

}  // namespace

HttpPump::HttpPump() {
    multi_ = nullptr;  // no curl multi handle: the browser runs the transfers
}

HttpPump::~HttpPump() {
    while (!running_.empty()) Cancel(*running_.back());
}

HttpPump& HttpPump::Instance() {
    auto& pump = Program();
    if (!pump) pump = std::make_unique<HttpPump>();
    return *pump;
}

void HttpPump::SetSlot(Slot* slot) {
    owned = slot;
}

bool HttpPump::Started() {
    return static_cast<bool>(Program());
}

void HttpPump::PollIfStarted() {
    if (auto& pump = Program()) pump->Poll();
}

void HttpPump::ResetForTests() {
    Program().reset();
}

HttpRequestPtr HttpPump::Post(const std::string& url, std::string body, const std::string& contentType,
                              const HttpOptions& options) {
    auto request = std::make_shared<HttpRequest>(HttpRequest::Method::Post, url);
    request->requestBody_ = std::move(body);
    HttpOptions withType = options;
    withType.headers.push_back("Content-Type: " + contentType);
    return Start(std::move(request), withType);
}

HttpRequestPtr HttpPump::Head(const std::string& url, const HttpOptions& options) {
    return Start(std::make_shared<HttpRequest>(HttpRequest::Method::Head, url), options);
}

HttpRequestPtr HttpPump::Get(const std::string& url, const HttpOptions& options) {
    return Start(std::make_shared<HttpRequest>(HttpRequest::Method::Get, url), options);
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
    if (options.timeoutMs > 0) attr.timeoutMSecs = static_cast<unsigned long>(options.timeoutMs);
    auto* headers = new Headers;
    for (const auto& h : options.headers) {
        const size_t colon = h.find(':');
        if (colon == std::string::npos) continue;
        size_t start = colon + 1;
        while (start < h.size() && h[start] == ' ') ++start;
        headers->strings.push_back(h.substr(0, colon));
        headers->strings.push_back(h.substr(start));
    }
    for (const auto& s : headers->strings) headers->pointers.push_back(s.c_str());
    headers->pointers.push_back(nullptr);
    attr.requestHeaders = headers->pointers.data();
    if (r.method_ == HttpRequest::Method::Post) {
        attr.requestData = r.requestBody_.data();
        attr.requestDataSize = r.requestBody_.size();
    }
    attr.userData = &r;
    // Both ends copy what the request keeps and close the fetch; Poll ends the request.
    auto ended = [](emscripten_fetch_t* fetch) {
        auto* req = static_cast<HttpRequest*>(fetch->userData);
        if (!req) return;  // cancelled
        req->status_ = fetch->status;
        if (fetch->numBytes > 0) req->body_.assign(fetch->data, static_cast<size_t>(fetch->numBytes));
        if (const size_t length = emscripten_fetch_get_response_headers_length(fetch)) {
            std::string all(length + 1, '\0');
            emscripten_fetch_get_response_headers(fetch, all.data(), all.size());
            all.resize(length);
            size_t at = 0;
            while (at < all.size()) {
                size_t end = all.find('\n', at);
                if (end == std::string::npos) end = all.size();
                std::string line = all.substr(at, end - at + 1);
                HttpRequest::OnHeader(line.data(), 1, line.size(), req);
                at = end + 1;
            }
        }
        std::string error;
        if (fetch->status == 0)
            error = std::string("the browser's fetch failed") + (fetch->statusText[0] ? ": " : "") +
                    fetch->statusText;
        else if (fetch->status >= 400)
            error = "HTTP " + std::to_string(fetch->status);
        req->easy_ = nullptr;
        fetch->userData = nullptr;
        emscripten_fetch_close(fetch);
        Ended().emplace_back(req, std::move(error));
    };
    attr.onsuccess = ended;
    attr.onerror = ended;
    r.headerList_ = headers;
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
    auto& ended = Ended();
    if (ended.empty()) return;
    auto batch = std::move(ended);
    ended.clear();
    for (auto& [r, error] : batch) {
        HttpRequestPtr keep;
        for (auto& p : running_)
            if (p.get() == r) keep = p;
        if (!keep) continue;  // another pump's, or already cancelled
        Remove(*r);
        r->Finish(std::move(error));
    }
}

void HttpPump::Cancel(HttpRequest& request) {
    if (request.done_) return;
    HttpRequestPtr keep;
    for (auto& p : running_)
        if (p.get() == &request) keep = p;
    Remove(request);
    request.Finish("cancelled");
}

void HttpPump::Remove(HttpRequest& r) {
    if (r.easy_) {
        auto* fetch = static_cast<emscripten_fetch_t*>(r.easy_);
        fetch->userData = nullptr;  // its end, if the browser still calls it, is ignored
        emscripten_fetch_close(fetch);
        r.easy_ = nullptr;
    }
    std::erase_if(Ended(), [&r](const auto& e) { return e.first == &r; });
    delete static_cast<Headers*>(r.headerList_);
    r.headerList_ = nullptr;
    r.pump_ = nullptr;
    std::erase_if(running_, [&r](const HttpRequestPtr& p) { return p.get() == &r; });
}

}  // namespace eng::net
