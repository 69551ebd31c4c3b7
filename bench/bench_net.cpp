// The game's frame while ten server requests are in flight against a slow loopback server (each
// answered after 2 s; a finished one is replaced at once), against the same frames with none: the
// real game headless at 1080 x 1920 on level 1, every timed frame finished (a pixel read back), in
// alternating blocks; and the pump's poll alone, the only work the requests add to a frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <vector>

#include "engine/core/Log.h"
#include "engine/host/TestHost.h"
#include "engine/net/HttpPump.h"
#include "engine/render/Renderer.h"
#include "game/GameApp.h"
#include "game/GameReset.h"
#include "game/server/Network.h"
#include "tests/support/GameContentGaps.h"
#include "tests/support/net/LoopbackServer.h"

using namespace eng;
using game::TalvikFW::Network;

namespace {

constexpr const char* kKey = "tq7m.2k9-x4b!p0z_w8s3";
constexpr int kFrames = 300;

double Quantile(std::vector<double> v, double q) {
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<size_t>(q * static_cast<double>(v.size())))];
}
double Median(const std::vector<double>& v) {
    return Quantile(v, 0.5);
}

void BM_FrameWithTenRequestsInFlight(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    test_support::LoopbackServer server;
    server.Route("/api/api/date.php", test_support::LoopbackServer::SignedAnswer("{\"code\":1}", kKey, 2.0));
    std::random_device rd;
    const auto dir = std::filesystem::temp_directory_path() / ("qq-bench-net-" + std::to_string(rd()));
    std::filesystem::create_directories(dir);
    const std::string base = server.url("/");
    std::ofstream(dir / "server.json")
        << R"({"key": ")" << kKey << R"(", "timeOffset": 2048, "loginCheck": "abcdefghi",
        "urls": {"main": ")"
        << base << R"(account/", "online": ")" << base << R"(api/", "order": ")" << base
        << R"(order/", "server": ")" << base << R"(game/s1/"}})";
    game::ResetGame();
    TestHost::Setup s;
    s.dataDir = dir.string();
    s.config = game::MakeAppConfig();
    s.expectErrors = test_support::GameContentGaps();
    auto host = std::make_unique<TestHost>(s);
    if (!host->ok() || !host->app().renderer() || !server.ok()) {
        state.SkipWithError("the game or the loopback server did not start");
        return;
    }
    host->Frames(30);  // past the start-up
    auto timed = [&](int n, const std::function<void()>& eachFrame) {
        std::vector<double> ms;
        for (int i = 0; i < n; ++i) {
            if (eachFrame) eachFrame();
            const auto t0 = std::chrono::steady_clock::now();
            host->Frames(1);
            host->app().renderer()->Finish();
            ms.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        }
        return ms;
    };
    std::vector<double> offline, online;
    int answered = 0, inFlight = 0, minInFlight = 10;  // in flight before a frame tops them up
    Network::instance().Timeout = 10;
    auto start = [&] {
        ++inFlight;
        const int64_t time = Network::RequestTime();
        Network::instance().Post(server.url("/api/api/date.php?") + "&time=" + std::to_string(time), time, 0,
                                 {}, [&](bool ok, const game::TalvikFW::JsonDoc&) {
                                     --inFlight;
                                     answered += ok;
                                 });
    };
    std::vector<double> polls;
    for (auto _ : state) {
        // Blocks of offline and online frames in turn, so that the machine's drift hits both alike.
        for (int block = 0; block < 6; ++block) {
            while (inFlight > 0) host->Frames(1);  // the last block's requests answered, untimed
            const auto off = timed(kFrames / 6, nullptr);
            offline.insert(offline.end(), off.begin(), off.end());
            for (int i = 0; i < 10; ++i) start();
            host->Frames(3);  // connected and waiting
            const auto on = timed(kFrames / 6, [&] {
                minInFlight = std::min(minInFlight, inFlight);
                while (inFlight < 10) start();
                // The network's own share of a frame: one poll of the pump, timed apart.
                const auto p0 = std::chrono::steady_clock::now();
                net::HttpPump::PollIfStarted();
                polls.push_back(
                    std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - p0).count());
            });
            online.insert(online.end(), on.begin(), on.end());
        }
    }
    const double offMedian = Median(offline);
    const double onMax = *std::max_element(online.begin(), online.end());
    const auto over = [&](const std::vector<double>& v) {
        return static_cast<double>(
            std::count_if(v.begin(), v.end(), [&](double x) { return x > 1.1 * offMedian; }));
    };
    state.counters["offline_median_ms"] = offMedian;
    state.counters["offline_max_ms"] = *std::max_element(offline.begin(), offline.end());
    state.counters["online_median_ms"] = Median(online);
    state.counters["online_max_ms"] = onMax;
    state.counters["online_max_over_offline_median"] = onMax / offMedian;
    state.counters["offline_frames_over_1_1"] = over(offline);
    state.counters["online_frames_over_1_1"] = over(online);
    state.counters["answered"] = answered;
    state.counters["offline_p99_ms"] = Quantile(offline, 0.99);
    state.counters["online_p99_ms"] = Quantile(online, 0.99);
    state.counters["poll_median_us"] = Median(polls);
    state.counters["poll_p99_us"] = Quantile(polls, 0.99);
    state.counters["poll_max_us"] = *std::max_element(polls.begin(), polls.end());
    state.counters["min_in_flight"] = minInFlight;
    host.reset();
    net::HttpPump::ResetForTests();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}
BENCHMARK(BM_FrameWithTenRequestsInFlight)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
