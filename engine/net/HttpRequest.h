#pragma once
// One HTTP transfer run by the HttpPump. A routine waits on it (`co_await request`): IsDone()
// turns true in the frame the transfer ends. The bytes received so far can be read while it runs.
#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace eng::net {

class HttpPump;

class HttpRequest {
public:
    enum class Method { Get, Head, Post };

    HttpRequest(Method method, std::string url) : method_(method), url_(std::move(url)) {}
    HttpRequest(const HttpRequest&) = delete;
    HttpRequest& operator=(const HttpRequest&) = delete;

    Method method() const { return method_; }
    const std::string& url() const { return url_; }

    bool IsDone() const { return done_; }
    // Done without a network error and with a status below 400.
    bool ok() const { return done_ && error_.empty(); }
    // The answer's status, once its status line is in (0 before, and without an answer).
    long status() const;
    // Why it failed: the network error, "HTTP <status>", "the answer is larger than N bytes", or
    // "cancelled"; empty while running or when it succeeded.
    const std::string& error() const { return error_; }
    // The answer's body as received so far.
    const std::string& body() const { return body_; }
    // An answer header by its name in lower case ("content-length"); empty when absent.
    std::string header(const std::string& lowerName) const;
    // The answer's Content-Length, -1 when it sent none.
    int64_t contentLength() const;

    // Stops the transfer now; it ends as failed with "cancelled" (nothing when already done).
    void Cancel();

private:
    friend class HttpPump;
    static size_t OnBody(char* data, size_t size, size_t count, void* self);
    static size_t OnHeader(char* data, size_t size, size_t count, void* self);
    void Finish(std::string error);

    Method method_;
    std::string url_;
    std::string requestBody_;
    size_t maxBody_ = 0;  // 0: no limit
    bool tooLarge_ = false;
    void* easy_ = nullptr;        // the curl handle while running
    void* headerList_ = nullptr;  // curl_slist of the request headers
    HttpPump* pump_ = nullptr;
    bool done_ = false;
    long status_ = 0;
    std::string error_;
    std::string body_;
    std::map<std::string, std::string> headers_;
    char errorBuffer_[256] = {};
};

using HttpRequestPtr = std::shared_ptr<HttpRequest>;

}  // namespace eng::net
