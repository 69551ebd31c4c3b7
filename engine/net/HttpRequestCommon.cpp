// The request's side that is the same on every transport: its answer's headers, the body's cap,
// its end.
#include <algorithm>
#include <cctype>

#include "engine/net/HttpPump.h"
#include "engine/net/HttpRequest.h"

namespace eng::net {

std::string HttpRequest::header(const std::string& lowerName) const {
    auto it = headers_.find(lowerName);
    return it == headers_.end() ? std::string() : it->second;
}

int64_t HttpRequest::contentLength() const {
    const std::string text = header("content-length");
    if (text.empty()) return -1;
    int64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9' || value > (INT64_MAX - 9) / 10) return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}

void HttpRequest::Cancel() {
    if (done_) return;
    if (pump_) {
        pump_->Cancel(*this);
    } else {
        Finish("cancelled");
    }
}

size_t HttpRequest::OnBody(char* data, size_t size, size_t count, void* self) {
    auto* r = static_cast<HttpRequest*>(self);
    const size_t n = size * count;
    if (r->maxBody_ > 0 && n > r->maxBody_ - r->body_.size()) {
        // Ends the transfer: what was received stays, nothing more is kept.
        r->tooLarge_ = true;
        return 0;
    }
    r->body_.append(data, n);
    return n;
}

size_t HttpRequest::OnHeader(char* data, size_t size, size_t count, void* self) {
    auto* r = static_cast<HttpRequest*>(self);
    const std::string line(data, size * count);
    if (line.starts_with("HTTP/")) {
        // A new answer (after a redirect or a 100 Continue): its own headers only.
        r->headers_.clear();
        return size * count;
    }
    const size_t colon = line.find(':');
    if (colon == std::string::npos) return size * count;
    std::string name = line.substr(0, colon);
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    size_t start = colon + 1;
    size_t end = line.size();
    while (start < end && (line[start] == ' ' || line[start] == '\t')) ++start;
    while (end > start && (line[end - 1] == '\r' || line[end - 1] == '\n' || line[end - 1] == ' ')) --end;
    r->headers_[name] = line.substr(start, end - start);
    return size * count;
}

void HttpRequest::Finish(std::string error) {
    done_ = true;
    error_ = std::move(error);
}

}  // namespace eng::net
