#pragma once
// The whole server: its listeners, each serving its roles by path prefix (/account/, /api/, /order/,
// /game/<code>/), every request checked, answered and signed, or refused with a plain reason.
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include <openssl/ssl.h>

#include "server/src/AccountRoutes.h"
#include "server/src/ApiRoutes.h"
#include "server/src/ConnectionLoop.h"
#include "server/src/GameRoutes.h"
#include "server/src/OrderRoutes.h"

namespace srv {

class ServerApp {
public:
    // `deadlineClock` keeps the connections' deadlines (whole seconds from any start).
    ServerApp(Settings settings, std::unique_ptr<Store> store, Clock clock = SystemClock,
              Clock deadlineClock = SteadyClock);
    ~ServerApp();

    // Binds every listener (port 0 takes a free one). False, with a log line, when one cannot be bound.
    bool Bind();
    // The bound ports, in the order of the listeners.
    const std::vector<int>& Ports() const { return ports_; }
    // Serves until Stop; Start does it on background threads.
    void Run();
    void Start();
    void Stop();

    Store& GetStore() { return *store_; }
    const Settings& GetSettings() const { return settings_; }

    static int64_t SystemClock();
    static int64_t SteadyClock();

    // Connections open now.
    std::size_t OpenConnections() const { return loop_.OpenConnections(); }

private:
    void Serve(const Listener& listener, const httplib::Request& req, httplib::Response& res);
    // The role's routes and the page below its prefix; a 404 rejection for a path no role here owns.
    std::pair<Routes*, std::string> Resolve(const Listener& listener, const std::string& path);

    Settings settings_;
    std::unique_ptr<Store> store_;
    Clock clock_;
    AccountRoutes account_;
    ApiRoutes api_;
    OrderRoutes order_;
    std::map<std::string, std::unique_ptr<GameRoutes>> games_;
    struct TlsFree {
        void operator()(SSL_CTX* ctx) const { SSL_CTX_free(ctx); }
    };
    std::vector<std::unique_ptr<HttpAnswerer>> answerers_;
    std::vector<std::unique_ptr<SSL_CTX, TlsFree>> tls_;
    std::vector<int> ports_;
    // The workers go first: their last answers are handed to the loop.
    ConnectionLoop loop_;
    std::unique_ptr<WorkerPool> workers_;
    bool started_ = false;
    std::mutex stopMutex_;
    std::mutex stateMutex_;
    std::condition_variable stoppedChanged_;
    bool stopped_ = false;
};

}  // namespace srv
