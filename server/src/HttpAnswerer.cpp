#include "server/src/HttpAnswerer.h"

namespace srv {

namespace {

// A request in memory in, the answer's bytes out.
class MemoryStream : public httplib::Stream {
public:
    MemoryStream(const std::string& in, const std::string& peer, int peerPort)
        : in_(in), peer_(peer), peerPort_(peerPort) {}

    bool is_readable() const override { return at_ < in_.size(); }
    bool is_writable() const override { return true; }
    ssize_t read(char* ptr, size_t size) override {
        std::size_t n = std::min(size, in_.size() - at_);
        in_.copy(ptr, n, at_);
        at_ += n;
        return static_cast<ssize_t>(n);
    }
    ssize_t write(const char* ptr, size_t size) override {
        // The loop sent "100 Continue" itself when the headers came; the library's own is dropped.
        std::string_view text(ptr, size);
        if (out_.empty() && text.starts_with("HTTP/1.1 100 ")) return static_cast<ssize_t>(size);
        out_.append(ptr, size);
        return static_cast<ssize_t>(size);
    }
    void get_remote_ip_and_port(std::string& ip, int& port) const override {
        ip = peer_;
        port = peerPort_;
    }
    void get_local_ip_and_port(std::string& ip, int& port) const override {
        ip.clear();
        port = 0;
    }
    // No socket: the library only compares it with the select() limit.
    socket_t socket() const override { return INVALID_SOCKET; }

    std::string& Out() { return out_; }

private:
    const std::string& in_;
    std::size_t at_ = 0;
    std::string out_;
    std::string peer_;
    int peerPort_;
};

}  // namespace

std::string HttpAnswerer::Answer(const std::string& request, const std::string& peer, int peerPort) {
    MemoryStream stream(request, peer, peerPort);
    bool closed = true;
    process_request(stream, true, closed, nullptr);
    return std::move(stream.Out());
}

}  // namespace srv
