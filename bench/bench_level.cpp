// A level of the real game, headless at 1080 x 1920: opening a board with a warm and a cold
// resource cache, one frame of the densest board against a hand-written SDL loop drawing the same
// quads, a pinch from zoom 1 to 6 over 2 s (median and slowest frame), and the peak memory of
// zooming to 6 and panning over the whole picture. Every timed frame is finished (a pixel read back).
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/ColdOpenSamples.h"
#include "bench/FrameTrace.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/host/TestHost.h"
#include "engine/input/Input.h"
#include "engine/render/DrawList.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureRegistry.h"
#include "engine/resources/DiskCache.h"
#include "engine/resources/RasterCache.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/ImageRaster.h"
#include "engine/ui/UISystem.h"
#include "game/GameApp.h"
#include "game/shell/UIManager.h"
#include "game/state/DataManager.h"
#include "tests/support/GameContentGaps.h"

using namespace eng;

namespace {

// The densest boards sit at the end of the level order.
constexpr double kDenseLevel = 52;
constexpr double kOtherLevel = 51;

struct Game {
    std::unique_ptr<TestHost> host;
    bool ok = false;

    Game() {
        Log::SetConsoleEnabled(false);
        TestHost::Setup s;
        s.config = game::MakeAppConfig();
        s.expectErrors = test_support::GameContentGaps();  // the screens still to come
        host = std::make_unique<TestHost>(s);
        if (!host->ok() || !host->app().renderer()) return;
        host->Frames(2);
        auto& pd = game::DataManager::Instance().playerData;
        pd.IsFinishGuide = true;
        pd.UnlockHightestFindItemsLevel = kDenseLevel;
        ok = game::UIManager::Instance() != nullptr;
    }
    void Frame() {
        host->Frames(1);
        host->app().renderer()->Finish();
    }
    double openMs = 0, frameMs = 0;
    void Open(double level) {
        const auto t0 = std::chrono::steady_clock::now();
        game::UIManager::Instance()->OpenLevel(level);
        const auto t1 = std::chrono::steady_clock::now();
        Frame();
        const auto t2 = std::chrono::steady_clock::now();
        openMs += std::chrono::duration<double, std::milli>(t1 - t0).count();
        frameMs += std::chrono::duration<double, std::milli>(t2 - t1).count();
    }
    GameObject* Picture() const { return host->Find("Content/mask/BG"); }
};

Game& Get() {
    static Game g;
    return g;
}

void BM_OpenLevelWarm(benchmark::State& state) {
    Game& g = Get();
    if (!g.ok) return state.SkipWithError("the game did not start");
    // The level on show opened again (a replay): its board and art are in the caches.
    g.Open(kDenseLevel);
    g.openMs = g.frameMs = 0;
    for (auto _ : state) g.Open(kDenseLevel);
    state.counters["open_ms"] = g.openMs / static_cast<double>(state.iterations());
    state.counters["first_frame_ms"] = g.frameMs / static_cast<double>(state.iterations());
}
BENCHMARK(BM_OpenLevelWarm)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The two boards in turn, each opened cold (its art not in memory) with the disk cache warm and
// without it, one of each in turn.
void BM_OpenLevelCold(benchmark::State& state) {
    Game& g = Get();
    if (!g.ok) return state.SkipWithError("the game did not start");
    const std::filesystem::path folder = bench::ScratchCacheFolder("bench-level-cache");
    std::filesystem::remove_all(folder);
    // Both boards' art written to the disk cache once.
    bench::UseDiskCache(folder, true);
    for (double level : {kDenseLevel, kOtherLevel, kDenseLevel}) {
        g.Open(level);
        Resources::Clear();
    }
    DiskCache::Instance().Flush();
    bench::ColdOpenSamples samples;
    const RasterCache::Counts before = RasterCache::Instance().counts();
    int round = 0;
    for (auto _ : state) {
        const bool cached = round % 2 == 0;
        const bool dense = round / 2 % 2 == 0;
        ++round;
        state.PauseTiming();
        g.Open(dense ? kOtherLevel : kDenseLevel);  // the other board, so this one's art is not held
        Resources::Clear();
        bench::UseDiskCache(folder, cached);
        state.ResumeTiming();
        samples.Time(cached, [&] { g.Open(dense ? kDenseLevel : kOtherLevel); });
    }
    const RasterCache::Counts after = RasterCache::Instance().counts();
    bench::UseDiskCache(folder, false);
    std::filesystem::remove_all(folder);
    samples.Report(state);
    state.counters["tiles_from_disk"] =
        samples.cached.empty()
            ? 0
            : (after.fromDisk - before.fromDisk) / static_cast<double>(samples.cached.size());
}
BENCHMARK(BM_OpenLevelCold)->Unit(benchmark::kMillisecond)->Iterations(40);

// What a hand-written SDL game would draw for the level: each image's texture regions into their
// screen rectangles, clipped to the picture window.
// One draw of the frame as plain SDL data: the triangles the engine handed the renderer, with the
// native textures, clip rectangles and per-draw vertex spans fixed once, as a hand-written loop
// drawing a static scene would keep them.
struct HandDraw {
    SDL_Texture* texture;
    SDL_Rect clip;
    bool clipped;
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
};

std::vector<HandDraw> Collect(Game& g) {
    std::vector<HandDraw> draws;
    const DrawList& list = g.host->app().ui()->drawList();
    for (const DrawCommand& cmd : list.commands) {
        if (cmd.indexCount == 0) continue;
        const int* idx = list.indices.data() + cmd.firstIndex;
        auto [lo, hi] = std::minmax_element(idx, idx + cmd.indexCount);
        HandDraw d{cmd.texture ? static_cast<SDL_Texture*>(cmd.texture->native()) : nullptr,
                   {cmd.clip.x, cmd.clip.y, cmd.clip.w, cmd.clip.h},
                   cmd.clip.enabled(),
                   {},
                   {}};
        for (int v = *lo; v <= *hi; ++v) {
            const Vertex& x = list.vertices[static_cast<size_t>(v)];
            d.vertices.push_back({{x.x, x.y}, {x.r, x.g, x.b, x.a}, {x.u, x.v}});
        }
        for (uint32_t i = 0; i < cmd.indexCount; ++i) d.indices.push_back(idx[i] - *lo);
        draws.push_back(std::move(d));
    }
    return draws;
}

// The dense board open and settled, pinched to zoom (1: as it opens) about the picture's middle;
// then its art settled: no tile on its way, and the disk cache done writing, so no thread of the
// game works while frames are timed.
void Settle(Game& g, double zoom) {
    g.Open(kDenseLevel);
    for (int i = 0; i < 60; ++i) g.Frame();  // the opening over
    if (zoom > 1) {
        g.host->app().RunSteps("pinch 540 850 " + std::to_string(zoom) + " 1\n");
        for (int i = 0; i < 90; ++i) g.Frame();  // the pinch's frames, and its art at the new size
    }
    for (int i = 0; i < 600 && RasterCache::Instance().pendingCount() > 0; ++i) g.Frame();
    DiskCache::Instance().Flush();
    g.Frame();
}

long MinorFaults() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_minflt;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// The engine's frame, the same frame drawn unculled, and a hand-written SDL loop drawing the draw
// list of the engine's latest frame (the board animates: its list is taken again after every engine
// frame, untimed), frame about frame and in turns whose order rotates each round, so that a busy
// machine and whatever a turn leaves behind weigh on all three alike; each frame is timed alone and
// the medians compared.
void LevelFrameAgainstHandWritten(benchmark::State& state, double zoom) {
    Game& g = Get();
    if (!g.ok) return state.SkipWithError("the game did not start");
    Settle(g, zoom);
    std::vector<HandDraw> draws = Collect(g);  // the textures stay alive: the level stays open
    Renderer& renderer = *g.host->app().renderer();
    auto* r = SDL_GetRenderer(static_cast<SDL_Window*>(renderer.nativeWindow()));
    auto handFrame = [&] {
        renderer.BeginFrame(Color::Black());
        for (const HandDraw& d : draws) {
            SDL_RenderSetClipRect(r, d.clipped ? &d.clip : nullptr);
            SDL_RenderGeometry(r, d.texture, d.vertices.data(), static_cast<int>(d.vertices.size()),
                               d.indices.data(), static_cast<int>(d.indices.size()));
        }
        SDL_RenderSetClipRect(r, nullptr);
        renderer.Finish();
        renderer.Present();
    };
    auto ms = [](auto t0) {
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    };
    enum Turn { kEngine, kHand, kUnculled };
    std::vector<double> times[3], faults[3];
    const RasterCache::Counts before = RasterCache::Instance().counts();
    int round = 0;
    for (auto _ : state) {
        for (int k = 0; k < 3; ++k) {
            const int turn = (round + k) % 3;
            if (turn == kUnculled) renderer.SetCulling(false);
            const long f0 = MinorFaults();
            const auto t0 = std::chrono::steady_clock::now();
            if (turn == kHand)
                handFrame();
            else
                g.Frame();
            times[turn].push_back(ms(t0));
            faults[turn].push_back(static_cast<double>(MinorFaults() - f0));
            renderer.SetCulling(true);
            if (turn != kHand) draws = Collect(g);
        }
        ++round;
    }
    const RasterCache::Counts after = RasterCache::Instance().counts();
    g.Frame();
    const CullStats c = renderer.lastCull();
    const double screen = 1080.0 * 1920.0;
    state.counters["zoom"] = g.Picture() ? g.Picture()->transform().localScale.x : 0;
    state.counters["engine_ms"] = Median(times[kEngine]);
    state.counters["unculled_ms"] = Median(times[kUnculled]);
    state.counters["hand_ms"] = Median(times[kHand]);
    // The ratio in each third of the run alone: how far the machine's noise moves it.
    double lo = 0, hi = 0;
    const size_t third = times[kEngine].size() / 3;
    for (size_t i = 0; third > 0 && i < 3; ++i) {
        auto part = [&](const std::vector<double>& v) {
            return Median(
                {v.begin() + static_cast<long>(i * third), v.begin() + static_cast<long>((i + 1) * third)});
        };
        const double ratio = part(times[kEngine]) / part(times[kHand]);
        lo = i == 0 ? ratio : std::min(lo, ratio);
        hi = i == 0 ? ratio : std::max(hi, ratio);
    }
    state.counters["ratio_lo"] = lo;
    state.counters["ratio_hi"] = hi;
    state.counters["engine_faults"] = Median(faults[kEngine]);
    state.counters["hand_faults"] = Median(faults[kHand]);
    state.counters["tiles_made_while_timed"] =
        (after.rasterised + after.fromDisk) - (before.rasterised + before.fromDisk);
    size_t triangles = 0;
    for (const HandDraw& d : draws) triangles += d.indices.size() / 3;
    state.counters["draws"] = static_cast<double>(draws.size());
    state.counters["triangles"] = static_cast<double>(triangles);
    state.counters["pieces_in"] = c.drawsIn;
    state.counters["pieces_out"] = c.drawsOut;
    state.counters["unblended"] = c.unblended;
    state.counters["fill_in"] = c.pixelsIn / screen;  // screens' worth of pixels
    state.counters["fill_out"] = c.pixelsOut / screen;
}
void BM_LevelFrame(benchmark::State& state) {
    LevelFrameAgainstHandWritten(state, 1);
}
BENCHMARK(BM_LevelFrame)->Unit(benchmark::kMillisecond)->Iterations(300);
void BM_LevelFrameZoom6(benchmark::State& state) {
    LevelFrameAgainstHandWritten(state, 6);
}
BENCHMARK(BM_LevelFrameZoom6)->Unit(benchmark::kMillisecond)->Iterations(300);

// Two fingers spread from 200 to 1200 px over 120 frames (2 s at 60 fps) on the densest board;
// then, at zoom 6, one finger pans across the whole picture. Frame times are wall clock.
void BM_PinchToSixAndPanEverywhere(benchmark::State& state) {
    Game& g = Get();
    if (!g.ok) return state.SkipWithError("the game did not start");
    std::vector<double> ms;
    size_t peakTextures = 0;
    bench::FrameTrace trace;
    for (auto _ : state) {
        g.Open(kDenseLevel);
        for (int i = 0; i < 10; ++i) g.Frame();
        ms.clear();
        std::string steps = "pinch 540 850 6 2\n";
        g.host->app().RunSteps(steps);
        trace.Clear();
        for (int i = 0; i < 125; ++i) {
            trace.Begin();
            const auto t0 = std::chrono::steady_clock::now();
            g.Frame();
            ms.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
            trace.End(ms.back());
            peakTextures = std::max(peakTextures, TextureRegistry::LiveBytes());
        }
        trace.Write("level pinch to zoom 6");
        // Pan over every part of the zoomed picture, a band at a time.
        std::string pan;
        for (int band = 0; band < 6; ++band) {
            const int y = 300 + band * 230;
            pan += "drag 1000 " + std::to_string(y) + " 80 " + std::to_string(y) + " 0.3\n";
            pan += "drag 540 1450 540 250 0.3\n";
        }
        g.host->Run(pan);
        peakTextures = std::max(peakTextures, TextureRegistry::LiveBytes());
    }
    std::vector<double> sorted = ms;
    std::sort(sorted.begin(), sorted.end());
    const double median = sorted.empty() ? 0 : sorted[sorted.size() / 2];
    const double worst = sorted.empty() ? 0 : sorted.back();
    state.counters["zoom"] = g.Picture() ? g.Picture()->transform().localScale.x : 0;
    state.counters["frame_median_ms"] = median;
    state.counters["frame_max_ms"] = worst;
    state.counters["max_over_median"] = median > 0 ? worst / median : 0;
    trace.Report(state, "");
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    state.counters["peak_textures_mb"] = static_cast<double>(peakTextures) / 1048576.0;
    state.counters["peak_rss_mb"] = static_cast<double>(ru.ru_maxrss) / 1024.0;
}
BENCHMARK(BM_PinchToSixAndPanEverywhere)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
