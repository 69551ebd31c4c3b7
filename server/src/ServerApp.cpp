#include "server/src/ServerApp.h"

#include <openssl/err.h>

#include <chrono>

#include "engine/core/Log.h"
#include "server/src/OutsideText.h"
#include "server/src/Random.h"

namespace srv {

namespace {

constexpr const char* kPlain = "text/plain; charset=utf-8";

// A short reason for the statuses the library answers by itself (oversized, unknown method, ...).
std::string StatusReason(int status) {
    switch (status) {
        case 400:
            return "bad request";
        case 404:
            return "not found";
        case 405:
            return "method not allowed";
        case 413:
            return "body too large";
        case 414:
            return "URL too long";
        default:
            return "error";
    }
}

}  // namespace

int64_t ServerApp::SystemClock() {
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

int64_t ServerApp::SteadyClock() {
    using namespace std::chrono;
    return duration_cast<seconds>(steady_clock::now().time_since_epoch()).count();
}

namespace {

ConnectionLimits LimitsOf(const Settings& settings) {
    ConnectionLimits limits = settings.connections;
    limits.maxBodyBytes = settings.maxBodyBytes;
    return limits;
}

}  // namespace

ServerApp::ServerApp(Settings settings, std::unique_ptr<Store> store, Clock clock, Clock deadlineClock)
    : settings_(std::move(settings)),
      store_(std::move(store)),
      clock_(std::move(clock)),
      account_(settings_, *store_, clock_),
      api_(settings_, *store_, clock_),
      order_(*store_, clock_),
      loop_(LimitsOf(settings_), std::move(deadlineClock)) {
    if (settings_.sessionKey.empty()) {
        settings_.sessionKey = RandomHex(32);
        eng::Log::Warning(
            "server: no \"sessionKey\" in the settings; a random one serves this run, so sign-ins last until "
            "the server restarts, and processes sharing a database need the same key set");
    }
    for (const GameServer& g : settings_.gameServers)
        games_[g.code] = std::make_unique<GameRoutes>(settings_, *store_, clock_, g.code);
}

ServerApp::~ServerApp() {
    Stop();
}

std::pair<Routes*, std::string> ServerApp::Resolve(const Listener& listener, const std::string& path) {
    auto below = [&](std::string_view prefix) -> std::optional<std::string> {
        if (!path.starts_with(prefix)) return std::nullopt;
        return path.substr(prefix.size());
    };
    if (auto page = below("/account/"); page && listener.account) return {&account_, *page};
    if (auto page = below("/api/"); page && listener.api) return {&api_, *page};
    if (auto page = below("/order/"); page && listener.order) return {&order_, *page};
    if (auto rest = below("/game/"); rest && listener.game) {
        std::size_t slash = rest->find('/');
        if (slash != std::string::npos) {
            auto it = games_.find(rest->substr(0, slash));
            if (it != games_.end()) return {it->second.get(), rest->substr(slash + 1)};
        }
        throw Rejection{404, "unknown game server"};
    }
    throw Rejection{404, "not found"};
}

void ServerApp::Serve(const Listener& listener, const httplib::Request& req, httplib::Response& res) {
    try {
        auto [routes, page] = Resolve(listener, req.path);
        SignedRequest request = SignedRequest::Parse(req, routes->BodyField(page), settings_, clock_());
        nlohmann::json answer = routes->Handle(page, request);
        // Bytes that are not UTF-8 (a stored log, say) are replaced rather than failing the answer.
        std::string text = answer.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        res.status = 200;
        res.set_content(SignAnswer(text, request.Time(), settings_.key), kPlain);
    } catch (const Rejection& r) {
        // The path only: the query may hold a password. What came with the request is escaped, so it
        // cannot start a line of its own in the log.
        eng::Log::Warning("server: refused " + ForLog(req.path) + " from " + ForLog(req.remote_addr) + ": " +
                          ForLog(r.reason));
        res.status = r.status;
        res.set_content(r.reason + "\n", kPlain);
    } catch (const StoreError& e) {
        eng::Log::Error("server: storage fault on " + ForLog(req.path) + ": " + ForLog(e.what()));
        res.status = 503;
        res.set_content("storage unavailable\n", kPlain);
    } catch (const std::exception& e) {
        eng::Log::Error("server: fault on " + ForLog(req.path) + ": " + ForLog(e.what()));
        res.status = 500;
        res.set_content("internal error\n", kPlain);
    }
}

bool ServerApp::Bind() {
    for (const Listener& listener : settings_.listeners) {
        SSL_CTX* tls = nullptr;
        if (!listener.certFile.empty()) {
            tls_.emplace_back(SSL_CTX_new(TLS_server_method()));
            tls = tls_.back().get();
            bool ok = tls && SSL_CTX_set_min_proto_version(tls, TLS1_2_VERSION) == 1 &&
                      SSL_CTX_use_certificate_chain_file(tls, listener.certFile.c_str()) == 1 &&
                      SSL_CTX_use_PrivateKey_file(tls, listener.keyFile.c_str(), SSL_FILETYPE_PEM) == 1 &&
                      SSL_CTX_check_private_key(tls) == 1;
            ERR_clear_error();
            if (!ok) {
                eng::Log::Error("server: cannot use the certificate " + listener.certFile + " with its key " +
                                listener.keyFile);
                return false;
            }
            SSL_CTX_set_mode(tls, SSL_MODE_ENABLE_PARTIAL_WRITE | SSL_MODE_ACCEPT_MOVING_WRITE_BUFFER);
        }
        auto http = std::make_unique<HttpAnswerer>();
        http->set_payload_max_length(settings_.maxBodyBytes);
        // The body is read here rather than by the library, whose own cap on form bodies (8 KB) is
        // below the documented maxBodyBytes; the library still refuses a longer Content-Length (413).
        http->Post(".*", [this, listener](const httplib::Request& req, httplib::Response& res,
                                          const httplib::ContentReader& read) {
            httplib::Request full = req;
            bool tooLarge = false;
            bool whole = read([&](const char* data, std::size_t size) {
                tooLarge = full.body.size() + size > settings_.maxBodyBytes;
                if (tooLarge) return false;
                full.body.append(data, size);
                return true;
            });
            if (!whole) {
                res.status = res.status == 413 || tooLarge ? 413 : 400;
                res.set_content(StatusReason(res.status) + "\n", kPlain);
                return;
            }
            Serve(listener, full, res);
        });
        httplib::Server::HandlerWithResponse onError = [](const httplib::Request&, httplib::Response& res) {
            if (!res.body.empty()) return httplib::Server::HandlerResponse::Unhandled;
            res.set_content(StatusReason(res.status) + "\n", kPlain);
            return httplib::Server::HandlerResponse::Handled;
        };
        http->set_error_handler(onError);
        std::string error;
        int port = 0;
        int fd =
            ConnectionLoop::Listen(listener.host, listener.port, settings_.connections.backlog, port, error);
        if (fd < 0) {
            eng::Log::Error("server: cannot listen on " + listener.host + ":" +
                            std::to_string(listener.port) + ": " + error);
            return false;
        }
        loop_.Add(fd, tls, http.get());
        answerers_.push_back(std::move(http));
        ports_.push_back(port);
    }
    return true;
}

void ServerApp::Start() {
    std::lock_guard lock(stopMutex_);
    if (started_) return;
    started_ = true;
    std::size_t n =
        settings_.connections.workers ? settings_.connections.workers : WorkerPool::SizeForMachine();
    workers_ = std::make_unique<WorkerPool>(n);
    loop_.Start(*workers_);
}

void ServerApp::Run() {
    Start();
    std::unique_lock lock(stateMutex_);
    stoppedChanged_.wait(lock, [&] { return stopped_; });
}

void ServerApp::Stop() {
    std::lock_guard lock(stopMutex_);
    loop_.Stop();
    workers_.reset();
    std::lock_guard state(stateMutex_);
    stopped_ = true;
    stoppedChanged_.notify_all();
}

}  // namespace srv
