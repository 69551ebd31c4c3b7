/*
 * Serves HTTP and TLS connections, one request each, from a single thread around poll. A
 * connection goes from Handshake (TLS only) through Reading to Working, while a worker computes
 * the answer, then through Writing and Draining until it is closed. Workers never touch a
 * connection: they queue the answer under answersMutex_ with the connection's id and wake the
 * loop, which does the writing. Listeners are added before Start, and Stop joins the thread before
 * it closes what is left. Close erases the Connection, so a handler must not use its reference
 * after a call that may have closed it.
 */
#include "server/src/ConnectionLoop.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <openssl/err.h>

#include <algorithm>
#include <cctype>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "engine/core/Log.h"
#include "server/src/SignedRequest.h"

namespace srv {

namespace {

constexpr int64_t kDrainSeconds = 2;  // after the answer, unread input is taken this long before closing
constexpr int kPollMs = 200;          // the deadlines are looked at this often at least

std::string Lower(std::string_view text) {
    std::string out(text);
    // The cast matters: tolower is undefined for negative values, which a plain char above 127 may
    // have.
    for (char& ch : out) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return out;
}

// The result points into the caller's text and lives no longer than it.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

const char* StatusText(int status) {
    switch (status) {
        case 400:
            return "Bad Request";
        case 411:
            return "Length Required";
        case 413:
            return "Payload Too Large";
        case 431:
            return "Request Header Fields Too Large";
        // A status newly passed to Refuse needs its own case, or it goes out with the phrase of
        // 503.
        default:
            return "Service Unavailable";
    }
}

}  // namespace

ConnectionLoop::ConnectionLoop(const ConnectionLimits& limits, std::function<int64_t()> clock)
    : limits_(limits), clock_(std::move(clock)) {
    // Non-blocking, so that neither a worker's write nor the loop's read can hang on the counter.
    wakeFd_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
}

ConnectionLoop::~ConnectionLoop() {
    // The thread must be gone before the descriptors it polls are closed, since their numbers
    // could be reused at once.
    Stop();
    for (const Listening& l : listening_) close(l.fd);
    if (wakeFd_ >= 0) close(wakeFd_);
}

// Binds the first address of the host that works and returns its listening socket, or -1. The
// caller owns the socket until it hands it to Add. An empty host means all local addresses.
int ConnectionLoop::Listen(const std::string& host, int port, int backlog, int& boundPort,
                           std::string& error) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
    addrinfo* found = nullptr;
    std::string service = std::to_string(port);
    if (int rc = getaddrinfo(host.empty() ? nullptr : host.c_str(), service.c_str(), &hints, &found);
        rc != 0) {
        error = gai_strerror(rc);
        return -1;
    }
    int fd = -1;
    for (addrinfo* a = found; a && fd < 0; a = a->ai_next) {
        fd = socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
        if (fd < 0) continue;
        int on = 1;
        // Lets a restarted server bind its port while connections of the previous run are still in
        // TIME_WAIT.
        setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        if (bind(fd, a->ai_addr, a->ai_addrlen) != 0 || listen(fd, backlog) != 0) {
            error = std::strerror(errno);
            close(fd);
            fd = -1;
        }
    }
    freeaddrinfo(found);
    if (fd < 0) return -1;
    sockaddr_storage bound{};
    socklen_t len = sizeof bound;
    // Port 0 lets the system choose, so the real port is read back from the socket.
    getsockname(fd, reinterpret_cast<sockaddr*>(&bound), &len);
    boundPort = bound.ss_family == AF_INET6 ? ntohs(reinterpret_cast<sockaddr_in6*>(&bound)->sin6_port)
                                            : ntohs(reinterpret_cast<sockaddr_in*>(&bound)->sin_port);
    return fd;
}

// Call it before Start: the loop thread reads listening_ without a lock. The destructor closes the
// socket, while tls and http are only borrowed and must outlive the loop. A null tls means plain
// HTTP.
void ConnectionLoop::Add(int listenFd, SSL_CTX* tls, HttpAnswerer* http) {
    listening_.push_back({listenFd, tls, http});
}

void ConnectionLoop::Start(WorkerPool& workers) {
    // A peer that goes away while its answer is written must not end the process.
    std::signal(SIGPIPE, SIG_IGN);
    workers_ = &workers;
    thread_ = std::thread([this] { Loop(); });
}

void ConnectionLoop::Stop() {
    // Makes a second Stop, or one without a Start, do nothing; the destructor relies on this.
    if (!thread_.joinable()) return;
    stopping_ = true;
    Wake();
    thread_.join();
    // The ids are collected first because Close erases from the map being walked. With the thread
    // joined, nothing else uses connections_.
    std::vector<uint64_t> ids;
    for (auto& [id, c] : connections_) ids.push_back(id);
    for (uint64_t id : ids) Close(id);
}

// Callable from any thread. Several wakes before the loop reads add up in one counter, which is
// enough because TakeAnswers takes the whole queue.
void ConnectionLoop::Wake() {
    uint64_t one = 1;
    [[maybe_unused]] ssize_t n = write(wakeFd_, &one, sizeof one);
}

void ConnectionLoop::Loop() {
    std::vector<pollfd> fds;
    std::vector<uint64_t> ids;  // the connection of each entry of fds after the wake and listening ones
    while (!stopping_) {
        fds.clear();
        ids.clear();
        fds.push_back({wakeFd_, POLLIN, 0});
        bool room = connections_.size() < limits_.maxConnections;
        // poll skips a negative descriptor, so at the connection limit newcomers wait in the
        // system's backlog, while fds[1 + i] still belongs to listening_[i].
        for (const Listening& l : listening_) fds.push_back({room ? l.fd : -1, POLLIN, 0});
        for (auto& [id, c] : connections_) {
            short events = 0;
            switch (c.state) {
                case Connection::Handshake:
                case Connection::Reading:
                    // TLS may need to write in order to read, and the reverse. The flag means that
                    // the last call asked for the direction opposite to the one its state normally
                    // waits for.
                    events = c.tlsWaitsOtherWay ? POLLOUT : POLLIN;
                    break;
                case Connection::Writing:
                    events = c.tlsWaitsOtherWay ? POLLIN : POLLOUT;
                    break;
                case Connection::Draining:
                    events = POLLIN;
                    break;
                case Connection::Working:
                    // Continues the for loop, so neither fds nor ids gets an entry and the two
                    // stay in step. There is nothing to do for this connection until its answer
                    // arrives.
                    continue;
            }
            fds.push_back({c.fd, events, 0});
            ids.push_back(id);
        }
        // An interrupted poll is no failure; the pass goes on and the deadlines are still checked.
        if (poll(fds.data(), fds.size(), kPollMs) < 0 && errno != EINTR) {
            eng::Log::Error(std::string("server: poll failed: ") + std::strerror(errno));
            break;
        }
        if (fds[0].revents) {
            uint64_t count = 0;
            // The counter is reset before the queue is taken. In the other order, an answer queued
            // in between would lose its wake and wait for the next poll timeout.
            [[maybe_unused]] ssize_t n = read(wakeFd_, &count, sizeof count);
            TakeAnswers();
        }
        for (std::size_t i = 0; i < listening_.size(); ++i)
            if (fds[1 + i].revents & POLLIN) Accept(listening_[i]);
        // With two listeners the connections start at fds[3], so ids[0] belongs to fds[3].
        // Connections accepted or answered in this pass are not in ids and are polled from the
        // next one on.
        std::size_t first = 1 + listening_.size();
        for (std::size_t i = 0; i < ids.size(); ++i) {
            short revents = fds[first + i].revents;
            if (!revents) continue;
            auto it = connections_.find(ids[i]);
            if (it == connections_.end()) continue;
            Connection& c = it->second;
            bool writing = c.state == Connection::Writing;
            if (revents & (POLLERR | POLLNVAL)) {
                // A hang-up alone does not come here: the handler's own read or write finds out
                // that the peer is gone.
                Close(c.id);
            } else if (writing) {
                OnWritable(c);
            } else {
                OnReadable(c);
            }
        }
        Sweep(clock_());
    }
}

void ConnectionLoop::Accept(const Listening& l) {
    // At most 64 per listener and pass, so a burst of newcomers cannot hold up open connections.
    // Those left over make the next poll return at once.
    for (int i = 0; i < 64 && connections_.size() < limits_.maxConnections; ++i) {
        sockaddr_storage from{};
        socklen_t len = sizeof from;
        int fd = accept4(l.fd, reinterpret_cast<sockaddr*>(&from), &len, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) return;  // none left, or the peer gave up meanwhile
        char host[NI_MAXHOST] = "", port[NI_MAXSERV] = "0";
        // Numeric only, so no name lookup can block the loop.
        getnameinfo(reinterpret_cast<sockaddr*>(&from), len, host, sizeof host, port, sizeof port,
                    NI_NUMERICHOST | NI_NUMERICSERV);
        std::string peer = host;
        // With a limit of 20, the twentieth connection finds a count of 19 and is taken, and the
        // next is closed. Only the count is kept here; Sweep reports it.
        if (perAddress_[peer] >= limits_.perAddress) {
            ++turnedAway_;
            close(fd);
            continue;
        }
        ++perAddress_[peer];
        Connection c;
        c.id = nextId_++;
        c.fd = fd;
        c.http = l.http;
        c.peer = peer;
        c.peerPort = std::atoi(port);
        // Handshake and Reading are both timed from this moment; since is next set when writing
        // starts.
        c.since = clock_();
        if (l.tls) {
            c.ssl = SSL_new(l.tls);
            if (!c.ssl || SSL_set_fd(c.ssl, fd) != 1) {
                SSL_free(c.ssl);
                close(fd);
                --perAddress_[peer];
                continue;
            }
            SSL_set_accept_state(c.ssl);
            c.state = Connection::Handshake;
        }
        connections_.emplace(c.id, std::move(c));
        open_ = connections_.size();
    }
}

void ConnectionLoop::OnReadable(Connection& c) {
    switch (c.state) {
        case Connection::Handshake:
            return Handshake(c);
        case Connection::Reading:
            return c.ssl ? ReadTls(c) : ReadPlain(c);
        case Connection::Draining:
            return Drain(c);
        case Connection::Writing:
            // Loop sends Writing connections straight to OnWritable, even when it was input that
            // TLS waited for.
            return OnWritable(c);
        case Connection::Working:
            return;
    }
}

void ConnectionLoop::Handshake(Connection& c) {
    int rc = SSL_do_handshake(c.ssl);
    if (rc == 1) {
        c.state = Connection::Reading;
        c.tlsWaitsOtherWay = false;
        // Read at once: TLS may already hold decrypted request bytes, and poll reports only what
        // is still in the socket.
        return ReadTls(c);
    }
    int why = SSL_get_error(c.ssl, rc);
    // OpenSSL's error queue belongs to the thread, so one connection's leftovers would distort
    // SSL_get_error for the next. It is cleared only after that call, which reads it.
    ERR_clear_error();
    if (why == SSL_ERROR_WANT_READ || why == SSL_ERROR_WANT_WRITE) {
        c.tlsWaitsOtherWay = why == SSL_ERROR_WANT_WRITE;
        return;
    }
    Close(c.id);  // plain HTTP on a TLS port, or a peer that does not trust us
}

void ConnectionLoop::ReadPlain(Connection& c) {
    char buffer[16384];
    for (;;) {
        ssize_t n = recv(c.fd, buffer, sizeof buffer, 0);
        if (n > 0) {
            c.in.append(buffer, static_cast<std::size_t>(n));
            // The limit is 4 * 16384 = 65536 bytes. The rest stays in the socket, and poll reports
            // it again.
            if (c.in.size() >= sizeof buffer * 4) break;  // let the others have a turn
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) break;
        return Close(c.id);  // the peer closed before its request was whole, or a fault
    }
    Received(c);
}

void ConnectionLoop::ReadTls(Connection& c) {
    char buffer[16384];
    for (;;) {
        int n = SSL_read(c.ssl, buffer, sizeof buffer);
        if (n > 0) {
            c.in.append(buffer, static_cast<std::size_t>(n));
            if (c.in.size() >= sizeof buffer * 4) break;
            continue;
        }
        int why = SSL_get_error(c.ssl, n);
        ERR_clear_error();
        if (why == SSL_ERROR_WANT_READ || why == SSL_ERROR_WANT_WRITE) {
            c.tlsWaitsOtherWay = why == SSL_ERROR_WANT_WRITE;
            break;
        }
        return Close(c.id);
    }
    Received(c);
}

// Runs after each read. Until the blank line is in, it only checks the header size; then it parses
// the headers once and sets need; from there it waits until need bytes are in and posts the
// request.
void ConnectionLoop::Received(Connection& c) {
    // Zero means the headers are not parsed yet. Once parsed, headerEnd is at least 4, so this
    // block runs once per connection.
    if (c.headerEnd == 0) {
        std::size_t blank = c.in.find("\r\n\r\n");
        if (blank == std::string::npos) {
            if (c.in.size() > limits_.maxHeaderBytes) Refuse(c, 431, "headers too large");
            return;
        }
        if (blank + 4 > limits_.maxHeaderBytes) return Refuse(c, 431, "headers too large");
        // Counts the blank line too: found at 196, it gives headerEnd 200, and with a
        // Content-Length of 50 need becomes 250.
        c.headerEnd = blank + 4;
        // What the loop needs of the headers: how long the body is, and whether the peer waits
        // for a go-ahead before sending it. The library parses them again, fully.
        std::optional<int64_t> length;
        bool expectContinue = false;
        // Keeps the line end of the last header, so every find in the loop below succeeds. With a
        // request line alone, at equals the size and the loop is skipped.
        std::string_view headers(c.in.data(), blank + 2);
        std::size_t at = headers.find("\r\n") + 2;
        while (at < headers.size()) {
            std::size_t end = headers.find("\r\n", at);
            std::string_view line = headers.substr(at, end - at);
            at = end + 2;
            std::size_t colon = line.find(':');
            if (colon == std::string_view::npos) continue;
            std::string name = Lower(Trim(line.substr(0, colon)));
            std::string value(Trim(line.substr(colon + 1)));
            // The loop finds the end of a request by its length alone, so a body sent in chunks
            // cannot be taken.
            if (name == "transfer-encoding" && Lower(value) != "identity")
                return Refuse(c, 411, "a body needs a Content-Length");
            if (name == "content-length") {
                int64_t n = 0;
                // A repeated header is accepted if it agrees: 5 and 5 pass, 5 and 6 are refused,
                // since the end of the body would be in doubt.
                if (!SignedRequest::ParseInt(value, n) || n < 0 || (length && *length != n))
                    return Refuse(c, 400, "malformed Content-Length");
                length = n;
            }
            if (name == "expect" && Lower(value) == "100-continue") expectContinue = true;
        }
        int64_t body = length.value_or(0);
        // Decided on the announced length, before the body is waited for. Without the header the
        // body counts as empty.
        if (static_cast<uint64_t>(body) > limits_.maxBodyBytes) return Refuse(c, 413, "body too large");
        c.need = c.headerEnd + static_cast<std::size_t>(body);
        // No go-ahead is needed when the whole body came along with the headers.
        if (expectContinue && c.in.size() < c.need) {
            static constexpr std::string_view kContinue = "HTTP/1.1 100 Continue\r\n\r\n";
            // A fresh socket has room for these few bytes; a peer that cannot take them is dropped.
            ssize_t sent = c.ssl ? SSL_write(c.ssl, kContinue.data(), static_cast<int>(kContinue.size()))
                                 : send(c.fd, kContinue.data(), kContinue.size(), MSG_NOSIGNAL);
            if (sent != static_cast<ssize_t>(kContinue.size())) return Close(c.id);
        }
    }
    if (c.in.size() < c.need) return;
    c.in.resize(c.need);  // one request per connection: anything after it is not read
    // Takes the connection out of both poll and the deadlines, so its state stays put while the
    // worker runs.
    c.state = Connection::Working;
    uint64_t id = c.id;
    HttpAnswerer* http = c.http;
    // The job carries the id and its own copies, not the Connection, which belongs to the loop
    // thread. It does use this, so the loop object must outlive the jobs it posted.
    workers_->Post([this, id, http, request = std::move(c.in), peer = c.peer, port = c.peerPort] {
        std::string answer = http->Answer(request, peer, port);
        {
            std::lock_guard lock(answersMutex_);
            answers_.emplace_back(id, std::move(answer));
        }
        // Only after the answer is queued, so the woken loop finds it, and outside the lock, so
        // the loop need not wait for it.
        Wake();
    });
}

// Answers without a worker. The connection may already be closed on return, so callers return at
// once.
void ConnectionLoop::Refuse(Connection& c, int status, const char* reason) {
    std::string body = std::string(reason) + "\n";
    StartWriting(c, "HTTP/1.1 " + std::to_string(status) + " " + StatusText(status) +
                        "\r\nContent-Type: text/plain; charset=utf-8\r\nContent-Length: " +
                        std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
}

void ConnectionLoop::StartWriting(Connection& c, std::string bytes) {
    c.in.clear();
    c.in.shrink_to_fit();
    c.out = std::move(bytes);
    c.written = 0;
    c.state = Connection::Writing;
    c.tlsWaitsOtherWay = false;
    // Restarts the clock, so the time spent reading and working does not count against
    // writeSeconds.
    c.since = clock_();
    // Tries at once, as a short answer mostly fits the socket's buffer; what does not fit waits
    // for poll.
    OnWritable(c);
}

void ConnectionLoop::TakeAnswers() {
    std::vector<std::pair<uint64_t, std::string>> ready;
    {
        std::lock_guard lock(answersMutex_);
        // Swapping keeps the lock short: workers can queue further answers while these are being
        // written.
        ready.swap(answers_);
    }
    for (auto& [id, bytes] : ready) {
        auto it = connections_.find(id);
        if (it != connections_.end()) StartWriting(it->second, std::move(bytes));
    }
}

void ConnectionLoop::OnWritable(Connection& c) {
    while (c.written < c.out.size()) {
        std::size_t left = c.out.size() - c.written;
        if (c.ssl) {
            // SSL_write takes an int length, hence the cap of 1 MiB a call. A retry must repeat
            // the same data, which holds because out and written do not change until a write
            // succeeds.
            int n = SSL_write(c.ssl, c.out.data() + c.written,
                              static_cast<int>(std::min<std::size_t>(left, 1 << 20)));
            if (n > 0) {
                c.written += static_cast<std::size_t>(n);
                continue;
            }
            int why = SSL_get_error(c.ssl, n);
            ERR_clear_error();
            if (why == SSL_ERROR_WANT_READ || why == SSL_ERROR_WANT_WRITE) {
                // The reverse of the reading side: here the unusual direction is waiting for
                // input.
                c.tlsWaitsOtherWay = why == SSL_ERROR_WANT_READ;
                return;
            }
            return Close(c.id);
        }
        ssize_t n = send(c.fd, c.out.data() + c.written, left, MSG_NOSIGNAL);
        if (n > 0) {
            c.written += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return;
        return Close(c.id);
    }
    // All sent. Closing with unread input would reset the connection and could lose the answer on
    // its way: say we are done, then take what the peer still sends for a moment.
    if (c.ssl) {
        SSL_shutdown(c.ssl);
        ERR_clear_error();
    }
    shutdown(c.fd, SHUT_WR);
    c.out.clear();
    c.out.shrink_to_fit();
    c.state = Connection::Draining;
    c.tlsWaitsOtherWay = false;
    c.since = clock_();
}

void ConnectionLoop::Drain(Connection& c) {
    char buffer[4096];
    for (int i = 0; i < 16; ++i) {
        // Reads the raw socket for TLS connections too, since the bytes are thrown away and need
        // no decryption.
        ssize_t n = recv(c.fd, buffer, sizeof buffer, 0);
        if (n > 0) continue;
        // Nothing more for now: the connection stays open until the peer closes or Sweep finds
        // kDrainSeconds over.
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return;
        break;
    }
    Close(c.id);
}

// The one place where a registered connection ends. An unknown id is ignored, so closing twice is
// harmless.
void ConnectionLoop::Close(uint64_t id, bool reset) {
    auto it = connections_.find(id);
    if (it == connections_.end()) return;
    Connection& c = it->second;
    if (reset) {
        // Past a deadline: drop what is still queued for the peer instead of leaving the system to
        // send it on at the peer's pace.
        linger abort{1, 0};
        setsockopt(c.fd, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
    }
    if (c.ssl) SSL_free(c.ssl);
    close(c.fd);
    // The entry goes with the address's last connection, so the map does not keep growing with
    // past visitors.
    if (auto p = perAddress_.find(c.peer); p != perAddress_.end() && --p->second == 0) perAddress_.erase(p);
    connections_.erase(it);
    open_ = connections_.size();
}

void ConnectionLoop::Sweep(int64_t now) {
    // Collected first, since Close would invalidate the iterator of the loop over the map.
    std::vector<uint64_t> late;
    for (auto& [id, c] : connections_) {
        bool over = false;
        switch (c.state) {
            case Connection::Handshake:
            case Connection::Reading:
                // Both limits run from the accept. With 10 and 60 seconds, headers complete at
                // second 8 leave the body until second 60, not 68.
                over = now - c.since >= (c.headerEnd == 0 ? limits_.headerSeconds : limits_.requestSeconds);
                break;
            case Connection::Writing:
                over = now - c.since >= limits_.writeSeconds;
                break;
            case Connection::Draining:
                over = now - c.since >= kDrainSeconds;
                break;
            case Connection::Working:
                break;
        }
        if (over) late.push_back(id);
    }
    for (uint64_t id : late) Close(id, true);
    // At most one line in 60 seconds: addresses turned away in between add to the count, and the
    // next report covers them together.
    if (turnedAway_ > 0 && now - lastReport_ >= 60) {
        eng::Log::Warning("server: closed " + std::to_string(turnedAway_) +
                          " connections at once: their address already had " +
                          std::to_string(limits_.perAddress) + " open");
        turnedAway_ = 0;
        lastReport_ = now;
    }
}

}  // namespace srv
