#include "engine/net/TransferWatch.h"

namespace eng::net {

TransferWatch::TransferWatch(const HttpOptions& options, double startMs)
    : limits_(options), start_(startMs), lastMove_(startMs) {}

void TransferWatch::OnHeaders(double nowMs) {
    answered_ = true;
    lastMove_ = nowMs;
}

void TransferWatch::OnBody(uint64_t received, int64_t announced, double nowMs) {
    answered_ = true;
    if (received > received_) {
        received_ = received;
        lastMove_ = nowMs;
    }
    if (announced >= 0) announced_ = announced;
}

std::string TransferWatch::Verdict(double nowMs) const {
    const size_t cap = limits_.maxBodyBytes;
    // An announced length over the cap ends it before the bytes come.
    if (cap > 0 && (received_ > cap || (announced_ >= 0 && static_cast<uint64_t>(announced_) > cap)))
        return "the answer is larger than " + std::to_string(cap) + " bytes";
    const double elapsed = nowMs - start_;
    if (limits_.timeoutMs > 0 && elapsed > static_cast<double>(limits_.timeoutMs))
        return "time-out: the transfer took over " + std::to_string(limits_.timeoutMs) + " ms";
    // The browser does not say when the connection stands: the answer's headers count.
    if (limits_.connectTimeoutMs > 0 && !answered_ && elapsed > static_cast<double>(limits_.connectTimeoutMs))
        return "connect time-out: no answer after " + std::to_string(limits_.connectTimeoutMs) + " ms";
    // As curl's low-speed limit of one byte a second: nothing moved for that long.
    if (limits_.stallSeconds > 0 && nowMs - lastMove_ > static_cast<double>(limits_.stallSeconds) * 1000.0)
        return "stalled: under one byte a second for " + std::to_string(limits_.stallSeconds) + " s";
    return {};
}

}  // namespace eng::net
