#pragma once
// A real HTTP (or HTTPS, self-signed) server on 127.0.0.1 for the client's tests: each path
// answers as told (a signed answer, an HTTP error, garbage, a bad digest, a delay past the
// client's time-out, a file served slowly with ranges), and every request is recorded.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace test_support {

class LoopbackServer {
public:
    struct Request {
        std::string method, path, query, body, range;
        std::map<std::string, std::string> params;  // query and form fields
    };
    struct Answer {
        int status = 200;
        std::string body;
        double delaySeconds = 0;  // before answering
    };
    // How a path answers one request.
    using Behaviour = std::function<Answer(const Request&)>;

    // https: a self-signed certificate for 127.0.0.1 that no client trusts.
    explicit LoopbackServer(bool https = false);
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    bool ok() const { return port_ > 0; }
    std::string url(const std::string& pathAndQuery) const;

    void Route(const std::string& path, Behaviour behaviour);  // GET and POST
    // Served with ranges and HEAD, chunk bytes at a time with a pause between chunks.
    void ServeFile(const std::string& path, std::string bytes, size_t chunk, int pauseMs);

    std::vector<Request> requests(const std::string& path) const;
    int hits(const std::string& path) const { return static_cast<int>(requests(path).size()); }

    // The signing rule the game's server follows: text + "|&&|" + md5(text + time + key).
    static std::string Signed(const std::string& text, const std::string& time, const std::string& key);
    static std::string Md5(const std::string& text);
    // A signed answer to the request's own "time".
    static Behaviour SignedAnswer(std::string text, std::string key, double delaySeconds = 0);

private:
    struct Impl;
    void Record(const Request& r);
    std::unique_ptr<Impl> impl_;
    int port_ = 0;
    bool https_ = false;
    std::thread thread_;
    mutable std::mutex mutex_;
    std::vector<Request> requests_;
    std::atomic<bool> stopping_{false};
};

// Accepts connections on 127.0.0.1 and closes them at once, unanswered.
class DroppingListener {
public:
    DroppingListener();
    ~DroppingListener();
    DroppingListener(const DroppingListener&) = delete;
    DroppingListener& operator=(const DroppingListener&) = delete;
    std::string url(const std::string& pathAndQuery) const;
    int accepted() const { return accepted_; }

private:
    int fd_ = -1;
    int port_ = 0;
    std::atomic<int> accepted_{0};
    std::atomic<bool> stopping_{false};
    std::thread thread_;
};

}  // namespace test_support
