// The stage list of the real game, headless at 1080 x 1920, with every level's thumbnail (52 levels,
// two looks each): opening it for the first time with the resource cache cold (the thumbnails read
// from disk; the thumbnails' atlas alone as well), showing it again once hidden, and one frame of it
// on screen. Every timed frame is finished (a pixel read back).
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "engine/core/Log.h"
#include "engine/host/TestHost.h"
#include "engine/render/Renderer.h"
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

void BM_OpenStageListCold(benchmark::State& state) {
    Game& g = Get();
    if (!g.ok) return state.SkipWithError("the game did not start");
    for (auto _ : state) {
        state.PauseTiming();
        game::UIManager::Instance()->DestroyUI("UIStageList");
        g.Frame();
        Resources::Clear();
        state.ResumeTiming();
        g.Show();
    }
    g.Counters(state);
}
BENCHMARK(BM_OpenStageListCold)->Unit(benchmark::kMillisecond)->Iterations(10);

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
