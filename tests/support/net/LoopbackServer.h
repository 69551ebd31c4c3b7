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
    // Holds answers until the test releases them: the test, not the machine's speed, decides when
    // a request is answered.
    class Gate {
    public:
        void Release() { released_ = true; }
        bool released() const { return released_; }
        int waiting() const { return waiting_; }  // requests held at the gate now
        int reached() const { return reached_; }  // requests that ever reached it
        // Waits until released; false when the server stops first.
        bool Wait(const std::atomic<bool>& stopping);

    private:
        std::atomic<bool> released_{false};
        std::atomic<int> waiting_{0}, reached_{0};
    };
    using GatePtr = std::shared_ptr<Gate>;
    struct Request {
        std::string method, path, query, body, range;
        std::map<std::string, std::string> params;  // query and form fields
    };
    struct Answer {
        int status = 200;
        std::string body;
        double delaySeconds = 0;  // before answering
        GatePtr gate;             // when set, the answer waits for its release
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
    // Served with ranges and HEAD, chunk bytes at a time with a pause between chunks; with
    // honourRange false every GET gets the whole file with status 200, as some servers do.
    // With a gate, the bytes from offset holdAt of the file on wait for its release.
    void ServeFile(const std::string& path, std::string bytes, size_t chunk, int pauseMs,
                   bool honourRange = true, GatePtr gate = nullptr, size_t holdAt = 0);

    std::vector<Request> requests(const std::string& path) const;
    int hits(const std::string& path) const { return static_cast<int>(requests(path).size()); }

    // The signing rule the game's server follows: text + "|&&|" + md5(text + time + key).
    static std::string Signed(const std::string& text, const std::string& time, const std::string& key);
    static std::string Md5(const std::string& text);
    // A signed answer to the request's own "time".
    static Behaviour SignedAnswer(std::string text, std::string key, double delaySeconds = 0);
    // The behaviour's answer, given once the gate is released.
    static Behaviour HeldUntil(GatePtr gate, Behaviour behaviour);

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
