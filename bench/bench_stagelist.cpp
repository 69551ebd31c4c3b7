// The stage list of the real game, headless at 1080 x 1920, with every level's thumbnail (52 levels,
// two looks each): opening it for the first time with the resource cache cold (the thumbnails read
// from disk; the thumbnails' atlas alone as well), showing it again once hidden, and one frame of it
// on screen. Every timed frame is finished (a pixel read back).
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>

#include "bench/ColdOpenSamples.h"
#include "engine/core/Log.h"
#include "engine/host/TestHost.h"
#include "engine/render/Renderer.h"
#include "engine/resources/DiskCache.h"
#include "engine/resources/Resources.h"
#include "game/GameApp.h"
#include "game/GameReset.h"
#include "game/shell/UIManager.h"
#include "game/state/DataManager.h"
#include "tests/support/GameContentGaps.h"

using namespace eng;

namespace {

struct Game {
    std::unique_ptr<TestHost> host;
    bool ok = false;

    Game() {
        Log::SetConsoleEnabled(false);
        game::ResetGame();
        TestHost::Setup s;
        s.config = game::MakeAppConfig();
        s.expectErrors = test_support::GameContentGaps();
        host = std::make_unique<TestHost>(s);
        if (!host->ok() || !host->app().renderer()) return;
        host->Frames(2);
        auto& pd = game::DataManager::Instance().playerData;
        pd.IsFinishGuide = true;
        pd.UnlockHightestFindItemsLevel = 26;  // half open, half locked
        auto* ui = game::UIManager::Instance();
        ok = ui != nullptr;
        // As a returning player meets it: from home, no level beneath.
        if (ok) ui->DestroyLevelUI(ui->curLevel);
        host->Frames(1);
    }
    void Frame() {
        host->Frames(1);
        host->app().renderer()->Finish();
    }
    double openMs = 0, frameMs = 0;
    // Shows the list and draws its first frame, timing both apart.
    void Show() {
        const auto t0 = std::chrono::steady_clock::now();
        game::UIManager::Instance()->OpenUI("UIStageList", true);
        const auto t1 = std::chrono::steady_clock::now();
        Frame();
        const auto t2 = std::chrono::steady_clock::now();
        openMs += std::chrono::duration<double, std::milli>(t1 - t0).count();
        frameMs += std::chrono::duration<double, std::milli>(t2 - t1).count();
    }
    void Counters(benchmark::State& state) {
        state.counters["open_ms"] = openMs / static_cast<double>(state.iterations());
        state.counters["first_frame_ms"] = frameMs / static_cast<double>(state.iterations());
        openMs = frameMs = 0;
    }
};

Game& Get() {
    static Game g;
    return g;
}

// Opened cold (the thumbnails and the locked frame not in memory), with the disk cache warm and
// without it, one of each in turn.
void BM_OpenStageListCold(benchmark::State& state) {
    Game& g = Get();
    if (!g.ok) return state.SkipWithError("the game did not start");
    const std::filesystem::path folder = bench::ScratchCacheFolder("bench-stagelist-cache");
    std::filesystem::remove_all(folder);
    auto hide = [&] {
        game::UIManager::Instance()->DestroyUI("UIStageList");
        g.Frame();
        Resources::Clear();
    };
    // The thumbnails written to the disk cache once.
    bench::UseDiskCache(folder, true);
    hide();
    g.Show();
    DiskCache::Instance().Flush();
    g.openMs = g.frameMs = 0;
    bench::ColdOpenSamples samples;
    double cachedOpen = 0, cachedFrame = 0;
    int round = 0;
    for (auto _ : state) {
        const bool cached = round++ % 2 == 0;
        state.PauseTiming();
        hide();
        bench::UseDiskCache(folder, cached);
        const double open0 = g.openMs, frame0 = g.frameMs;
        state.ResumeTiming();
        samples.Time(cached, [&] { g.Show(); });
        if (cached) {  // the open and first frame apart, of the cached ones
            cachedOpen += g.openMs - open0;
            cachedFrame += g.frameMs - frame0;
            g.openMs = open0;
            g.frameMs = frame0;
        }
    }
    const uint64_t hits = DiskCache::Instance().stats().hits;
    bench::UseDiskCache(folder, false);
    std::filesystem::remove_all(folder);
    samples.Report(state);
    const double n = static_cast<double>(samples.cached.size());
    state.counters["cached_open_ms"] = n > 0 ? cachedOpen / n : 0;
    state.counters["cached_first_frame_ms"] = n > 0 ? cachedFrame / n : 0;
    state.counters["last_cached_hits"] = static_cast<double>(hits);
    // open_ms and first_frame_ms: of the uncached ones.
    state.counters["open_ms"] =
        samples.uncached.empty() ? 0 : g.openMs / static_cast<double>(samples.uncached.size());
    state.counters["first_frame_ms"] =
        samples.uncached.empty() ? 0 : g.frameMs / static_cast<double>(samples.uncached.size());
    g.openMs = g.frameMs = 0;
}
BENCHMARK(BM_OpenStageListCold)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_LoadThumbnailAtlas(benchmark::State& state) {
    Game& g = Get();
    if (!g.ok) return state.SkipWithError("the game did not start");
    for (auto _ : state) {
        state.PauseTiming();
        Resources::Clear();
        state.ResumeTiming();
        benchmark::DoNotOptimize(Resources::LoadAtlas("Atlas/StageList"));
    }
}
BENCHMARK(BM_LoadThumbnailAtlas)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_ShowStageListAgain(benchmark::State& state) {
    Game& g = Get();
    if (!g.ok) return state.SkipWithError("the game did not start");
    g.Show();
    g.openMs = g.frameMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        game::UIManager::Instance()->CloseUI("UIStageList", false);
        g.Frame();
        state.ResumeTiming();
        g.Show();
    }
    g.Counters(state);
}
BENCHMARK(BM_ShowStageListAgain)->Unit(benchmark::kMillisecond)->MinTime(1.0);

void BM_StageListFrame(benchmark::State& state) {
    Game& g = Get();
    if (!g.ok) return state.SkipWithError("the game did not start");
    g.Show();
    for (int i = 0; i < 10; ++i) g.Frame();
    for (auto _ : state) g.Frame();
}
BENCHMARK(BM_StageListFrame)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace

BENCHMARK_MAIN();
