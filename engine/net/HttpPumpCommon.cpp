// The pump's side that is the same on every transport (libcurl on the desktop, the browser's fetch
// on the web): the program's slot and the request kinds.
#include <utility>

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

}  // namespace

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

void HttpPump::Cancel(HttpRequest& request) {
    if (request.done_) return;
    HttpRequestPtr keep;
    for (auto& p : running_)
        if (p.get() == &request) keep = p;
    Remove(request);
    request.Finish("cancelled");
}

}  // namespace eng::net
