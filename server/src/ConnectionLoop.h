#pragma once
// Every connection of every listener on one thread that never blocks: it accepts, keeps each peer
// address to a bound number of open connections, reads each request whole (TLS included) under a
// deadline for its headers and one for all of it, hands only whole requests to the workers, and
// writes their answers under a deadline of their own. A slow or idle peer costs a socket and a
// buffer, never a worker.
#include <openssl/ssl.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "server/src/HttpAnswerer.h"
#include "server/src/Settings.h"
#include "server/src/WorkerPool.h"

namespace srv {

class ConnectionLoop {
public:
    // `clock` gives whole seconds from any fixed start; the deadlines are kept on it.
    ConnectionLoop(const ConnectionLimits& limits, std::function<int64_t()> clock);
    ~ConnectionLoop();

    // A listening socket on `host`:`port` (0: any free port) with the limits' backlog; -1 on a fault,
    // with the reason in `error`. The bound port goes to `boundPort`.
    static int Listen(const std::string& host, int port, int backlog, int& boundPort, std::string& error);

    // Before Start: serve `listenFd` (the loop closes it) through `http`, over TLS when `tls` is set.
    void Add(int listenFd, SSL_CTX* tls, HttpAnswerer* http);

    void Start(WorkerPool& workers);
    // Ends the loop and closes every connection; answers still being made are dropped.
    void Stop();

    // Connections open now (for tests and the log).
    std::size_t OpenConnections() const { return open_; }

private:
    struct Listening {
        int fd;
        SSL_CTX* tls;
        HttpAnswerer* http;
    };
    struct Connection {
        enum State { Handshake, Reading, Working, Writing, Draining };
        uint64_t id = 0;
        int fd = -1;
        SSL* ssl = nullptr;
        HttpAnswerer* http = nullptr;
        std::string peer;
        int peerPort = 0;
        State state = Reading;
        // The TLS layer must write to go on reading (or read to go on writing): poll the other way.
        bool tlsWaitsOtherWay = false;
        std::string in;
        std::size_t headerEnd = 0;  // 0 until the blank line after the headers came
        std::size_t need = 0;       // the request's whole length once its headers are known
        std::string out;
        std::size_t written = 0;
        int64_t since = 0;  // of the connection; of the answer once writing; of the drain
    };

    void Loop();
    void Accept(const Listening& l);
    void OnReadable(Connection& c);
    void OnWritable(Connection& c);
    void Handshake(Connection& c);
    void ReadPlain(Connection& c);
    void ReadTls(Connection& c);
    void Received(Connection& c);
    void Refuse(Connection& c, int status, const char* reason);
    void StartWriting(Connection& c, std::string bytes);
    void Drain(Connection& c);
    // `reset` drops what is still queued for the peer.
    void Close(uint64_t id, bool reset = false);
    void TakeAnswers();
    void Sweep(int64_t now);
    void Wake();

    ConnectionLimits limits_;
    std::function<int64_t()> clock_;
    std::vector<Listening> listening_;
    std::unordered_map<uint64_t, Connection> connections_;
    std::map<std::string, std::size_t> perAddress_;
    uint64_t nextId_ = 1;
    std::atomic<std::size_t> open_{0};
    std::size_t turnedAway_ = 0;
    int64_t lastReport_ = 0;
    WorkerPool* workers_ = nullptr;

    int wakeFd_ = -1;
    std::atomic<bool> stopping_{false};
    std::thread thread_;

    std::mutex answersMutex_;
    std::vector<std::pair<uint64_t, std::string>> answers_;
};

}  // namespace srv
