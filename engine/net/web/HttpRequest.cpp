// The request's own side in the browser: as on the desktop, without curl's live status.
#include "engine/net/HttpRequest.h"

#include <algorithm>
#include <cctype>

#include "engine/net/HttpPump.h"

namespace eng::net {

long HttpRequest::status() const {
    return status_;
}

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
    r->body_.append(data, size * count);
    return size * count;
}

size_t HttpRequest::OnHeader(char* data, size_t size, size_t count, void* self) {
    auto* r = static_cast<HttpRequest*>(self);
    const std::string line(data, size * count);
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
