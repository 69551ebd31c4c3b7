// The limits the browser's pump keeps by hand, on a clock the test sets: each limit ends a
// transfer just past it and not before, and a transfer that keeps moving is left alone.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/net/TransferWatch.h"

namespace eng::net {
namespace {

HttpOptions Limits(long timeoutMs, long connectMs, long stallSeconds, size_t maxBody) {
    HttpOptions o;
    o.timeoutMs = timeoutMs;
    o.connectTimeoutMs = connectMs;
    o.stallSeconds = stallSeconds;
    o.maxBodyBytes = maxBody;
    return o;
}

TEST(TransferWatch, EachLimitEndsTheTransferJustPastIt) {
    struct Case {
        const char* what;
        HttpOptions limits;
        std::function<void(TransferWatch&)> events;  // what arrived, started at 1000 ms
        double fineAt, overAt;                       // no verdict at the first, this one at the second
        std::string verdict;
    };
    const std::vector<Case> cases = {
        {"no headers within the connect time-out", Limits(0, 500, 0, 0), [](TransferWatch&) {}, 1500, 1501,
         "connect time-out: no answer after 500 ms"},
        {"headers in time: the connect time-out is met", Limits(0, 500, 0, 0),
         [](TransferWatch& w) { w.OnHeaders(1400); }, 1e9, 1e9, ""},
        {"the whole transfer's time-out, bytes moving", Limits(2000, 0, 0, 0),
         [](TransferWatch& w) {
             w.OnHeaders(1100);
             w.OnBody(10, -1, 2900);
         },
         3000, 3001, "time-out: the transfer took over 2000 ms"},
        {"nothing moved for the stall limit after the last bytes", Limits(0, 0, 3, 0),
         [](TransferWatch& w) {
             w.OnHeaders(1500);
             w.OnBody(100, -1, 2000);
             w.OnBody(100, -1, 4000);  // a report without new bytes is no move
         },
         5000, 5001, "stalled: under one byte a second for 3 s"},
        {"a stall before the answer counts too", Limits(0, 0, 2, 0), [](TransferWatch&) {}, 3000, 3001,
         "stalled: under one byte a second for 2 s"},
        {"a body past the cap", Limits(0, 0, 0, 100), [](TransferWatch& w) { w.OnBody(101, -1, 1200); }, 0,
         1200, "the answer is larger than 100 bytes"},
        {"an announced length past the cap, before its bytes", Limits(0, 0, 0, 100),
         [](TransferWatch& w) { w.OnBody(0, 5000, 1100); }, 0, 1100, "the answer is larger than 100 bytes"},
        {"a body at the cap is whole", Limits(0, 0, 0, 100),
         [](TransferWatch& w) { w.OnBody(100, 100, 1100); }, 1e9, 1e9, ""},
        {"no limits: nothing ends it", HttpOptions{}, [](TransferWatch& w) { w.OnBody(1 << 30, -1, 1100); },
         1e9, 1e9, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TransferWatch watch(c.limits, 1000);
        c.events(watch);
        if (c.fineAt > 0) {
            EXPECT_EQ(watch.Verdict(c.fineAt), "");
        }
        EXPECT_EQ(watch.Verdict(c.overAt), c.verdict);
    }
}

TEST(TransferWatch, BytesThatKeepComingNeverStall) {
    TransferWatch watch(Limits(0, 1000, 2, 0), 0);
    watch.OnHeaders(300);
    for (int second = 1; second <= 100; ++second) {
        watch.OnBody(static_cast<uint64_t>(second) * 10, -1, second * 1000.0);
        ASSERT_EQ(watch.Verdict(second * 1000.0 + 1999), "") << second;
    }
}

}  // namespace
}  // namespace eng::net
