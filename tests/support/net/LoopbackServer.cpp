#include "tests/support/net/LoopbackServer.h"

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <openssl/evp.h>
#include <openssl/x509.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace test_support {

namespace {

// Sleeps in small steps so that a server being stopped does not wait out a long delay.
void Nap(double seconds, const std::atomic<bool>& stopping) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!stopping && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

LoopbackServer::Request ToRequest(const httplib::Request& req) {
    LoopbackServer::Request r;
    r.method = req.method;
    r.path = req.path;
    r.body = req.body;
    r.range = req.get_header_value("Range");
    for (const auto& [k, v] : req.params) r.params[k] = v;
    const size_t q = req.target.find('?');
    if (q != std::string::npos) r.query = req.target.substr(q + 1);
    return r;
}

// A fresh key and certificate for 127.0.0.1, signed by itself.
bool MakeSelfSigned(EVP_PKEY*& key, X509*& cert) {
    key = EVP_EC_gen("P-256");
    cert = X509_new();
    if (!key || !cert) return false;
    ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
    X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert), 3600L * 24);
    X509_set_pubkey(cert, key);
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"),
                               -1, -1, 0);
    X509_set_issuer_name(cert, name);
    return X509_sign(cert, key, EVP_sha256()) > 0;
}

}  // namespace

struct LoopbackServer::Impl {
    std::unique_ptr<httplib::Server> server;
};

LoopbackServer::LoopbackServer(bool https) : impl_(std::make_unique<Impl>()), https_(https) {
    if (https) {
        EVP_PKEY* key = nullptr;
        X509* cert = nullptr;
        if (MakeSelfSigned(key, cert)) impl_->server = std::make_unique<httplib::SSLServer>(cert, key);
        X509_free(cert);
        EVP_PKEY_free(key);
        if (!impl_->server) return;
    } else {
        impl_->server = std::make_unique<httplib::Server>();
    }
    // Enough workers for every request a test keeps waiting at once.
    impl_->server->new_task_queue = [] { return new httplib::ThreadPool(32); };
    // One request a connection: stopping never waits out an idle keep-alive connection.
    impl_->server->set_keep_alive_max_count(1);
    port_ = impl_->server->bind_to_any_port("127.0.0.1");
    if (port_ <= 0) {
        port_ = 0;
        return;
    }
    // Bound and listening already: connections wait in the backlog until the loop accepts them.
    thread_ = std::thread([this] { impl_->server->listen_after_bind(); });
}

LoopbackServer::~LoopbackServer() {
    stopping_ = true;
    if (impl_->server) impl_->server->stop();
    if (thread_.joinable()) thread_.join();
}

std::string LoopbackServer::url(const std::string& pathAndQuery) const {
    return std::string(https_ ? "https" : "http") + "://127.0.0.1:" + std::to_string(port_) + pathAndQuery;
}

void LoopbackServer::Record(const Request& r) {
    std::lock_guard lock(mutex_);
    requests_.push_back(r);
}

std::vector<LoopbackServer::Request> LoopbackServer::requests(const std::string& path) const {
    std::lock_guard lock(mutex_);
    std::vector<Request> out;
    for (const auto& r : requests_)
        if (r.path == path) out.push_back(r);
    return out;
}

void LoopbackServer::Route(const std::string& path, Behaviour behaviour) {
    auto handler = [this, behaviour](const httplib::Request& req, httplib::Response& res) {
        const Request r = ToRequest(req);
        Record(r);
        const Answer a = behaviour(r);
        if (a.delaySeconds > 0) Nap(a.delaySeconds, stopping_);
        if (a.gate) a.gate->Wait(stopping_);
        // An error answer goes out as it stands, whatever range was asked for.
        if (a.status >= 300) const_cast<httplib::Request&>(req).ranges.clear();
        res.status = a.status;
        res.set_content(a.body, "text/plain; charset=utf-8");
    };
    impl_->server->Get(path, handler);
    impl_->server->Post(path, handler);
}

void LoopbackServer::ServeFile(const std::string& path, std::string bytes, size_t chunk, int pauseMs,
                               bool honourRange, GatePtr gate, size_t holdAt) {
    auto data = std::make_shared<std::string>(std::move(bytes));
    impl_->server->Get(path, [this, data, chunk, pauseMs, honourRange, gate, holdAt](
                                 const httplib::Request& req, httplib::Response& res) {
        Record(ToRequest(req));
        // The range is served here, its end clamped to the file as HTTP wants (this library's own
        // range handling runs past the end of a provider's data).
        size_t begin = 0;
        size_t end = data->size();  // one past the last byte
        if (!honourRange) {
            const_cast<httplib::Request&>(req).ranges.clear();
        } else if (!req.ranges.empty()) {
            const auto [first, last] = req.ranges.front();
            if (first >= 0) begin = std::min(static_cast<size_t>(first), data->size());
            if (last >= 0) end = std::min(static_cast<size_t>(last) + 1, data->size());
            const_cast<httplib::Request&>(req).ranges.clear();
            res.status = 206;
            res.set_header("Content-Range", "bytes " + std::to_string(begin) + "-" + std::to_string(end - 1) +
                                                "/" + std::to_string(data->size()));
        }
        res.set_content_provider(end - begin, "application/octet-stream",
                                 [this, data, begin, chunk, pauseMs, gate, holdAt](
                                     size_t offset, size_t length, httplib::DataSink& sink) {
                                     if (stopping_) return false;
                                     const size_t at = begin + offset;
                                     if (gate && at == holdAt && !gate->Wait(stopping_)) return false;
                                     size_t n = std::min(chunk, length);
                                     if (gate && at < holdAt) n = std::min(n, holdAt - at);
                                     sink.write(data->data() + begin + offset, n);
                                     std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs));
                                     return true;
                                 });
    });
}

std::string LoopbackServer::Md5(const std::string& text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(text.data(), text.size(), digest, &length, EVP_md5(), nullptr);
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    for (unsigned int i = 0; i < length; ++i) {
        out += kHex[digest[i] >> 4];
        out += kHex[digest[i] & 0xF];
    }
    return out;
}

std::string LoopbackServer::Signed(const std::string& text, const std::string& time, const std::string& key) {
    return text + "|&&|" + Md5(text + time + key);
}

LoopbackServer::Behaviour LoopbackServer::SignedAnswer(std::string text, std::string key,
                                                       double delaySeconds) {
    return [text, key, delaySeconds](const Request& r) {
        auto it = r.params.find("time");
        return Answer{200, Signed(text, it == r.params.end() ? "" : it->second, key), delaySeconds};
    };
}

bool LoopbackServer::Gate::Wait(const std::atomic<bool>& stopping) {
    ++reached_;
    ++waiting_;
    while (!released_ && !stopping) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    --waiting_;
    return released_;
}

LoopbackServer::Behaviour LoopbackServer::HeldUntil(GatePtr gate, Behaviour behaviour) {
    return [gate, behaviour](const Request& r) {
        Answer a = behaviour(r);
        a.gate = gate;
        return a;
    };
}

DroppingListener::DroppingListener() {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd_ < 0) return;
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    socklen_t len = sizeof addr;
    if (::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd_, 64) != 0 ||
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
        return;
    port_ = ntohs(addr.sin_port);
    thread_ = std::thread([this] {
        while (!stopping_) {
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) continue;
            const int c = ::accept(fd_, nullptr, nullptr);
            if (c < 0) continue;
            ++accepted_;
            ::close(c);
        }
    });
}

DroppingListener::~DroppingListener() {
    stopping_ = true;
    if (thread_.joinable()) thread_.join();
    if (fd_ >= 0) ::close(fd_);
}

std::string DroppingListener::url(const std::string& pathAndQuery) const {
    return "http://127.0.0.1:" + std::to_string(port_) + pathAndQuery;
}

}  // namespace test_support
