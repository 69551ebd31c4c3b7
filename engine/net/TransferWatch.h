#pragma once
// The limits of one transfer (HttpOptions: the whole time-out, the connect time-out, the stall
// limit, the body's cap) kept by hand, for a transport that has none of its own (the browser's
// fetch). The pump reports what happened with the time it happened; Verdict says whether the
// transfer must end, and why. Times are milliseconds on the pump's clock.
#include <cstdint>
#include <string>

#include "engine/net/HttpPump.h"

namespace eng::net {

class TransferWatch {
public:
    TransferWatch(const HttpOptions& options, double startMs);

    // The answer's status line and headers arrived (the connection stands).
    void OnHeaders(double nowMs);
    // The body so far: received bytes and the announced length (-1: unknown).
    void OnBody(uint64_t received, int64_t announced, double nowMs);

    // Empty while the transfer may go on; else the error to end it with.
    std::string Verdict(double nowMs) const;

private:
    HttpOptions limits_;
    double start_;
    double lastMove_;  // the last time bytes (or headers) arrived
    bool answered_ = false;
    uint64_t received_ = 0;
    int64_t announced_ = -1;
};

}  // namespace eng::net
