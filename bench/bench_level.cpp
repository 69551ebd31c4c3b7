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

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/host/TestHost.h"
#include "engine/input/Input.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureRegistry.h"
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

void BM_OpenLevelCold(benchmark::State& state) {
    Game& g = Get();
    if (!g.ok) return state.SkipWithError("the game did not start");
    bool dense = false;
    for (auto _ : state) {
        state.PauseTiming();
        g.Open(dense ? kOtherLevel : kDenseLevel);  // the other board, so this one's art is not held
        Resources::Clear();
        state.ResumeTiming();
        g.Open(dense ? kDenseLevel : kOtherLevel);
        dense = !dense;
    }
}
BENCHMARK(BM_OpenLevelCold)->Unit(benchmark::kMillisecond)->Iterations(20);

// What a hand-written SDL game would draw for the level: each image's texture regions into their
// screen rectangles, clipped to the picture window.
struct HandQuad {
    SDL_Texture* texture;
    SDL_Rect source;
    SDL_FRect dest;
    double angle;
    SDL_Color color;
    bool clipped;
};

std::vector<HandQuad> Collect(Game& g, SDL_Rect& clip) {
    std::vector<HandQuad> quads;
    const float h = static_cast<float>(g.host->app().renderer()->height());
    GameObject* window = g.host->Find("Content/mask");
    const Rect w = window ? window->transform().WorldRect() : Rect{};
    clip = {static_cast<int>(w.x), static_cast<int>(h - w.y - w.height), static_cast<int>(w.width),
            static_cast<int>(w.height)};
    g.host->scene().Walk([&](GameObject& o) {
        if (!o.activeInHierarchy()) return false;
        auto* img = o.GetComponent<Image>();
        if (!img || !img->sprite || img->color.a <= 0) return true;
        RectTransform& t = o.transform();
        const Vec3 ls = t.lossyScale();
        const Vec2 size = t.size();
        const Rect r = t.rect();
        const bool clipped = window && o.IsChildOf(window);
        const std::vector<SpriteTile>& tiles =
            img->sprite->vector && img->raster() ? img->raster()->tiles() : img->sprite->tiles;
        for (const SpriteTile& tile : tiles) {
            if (!tile.texture) continue;
            // The tile's part of the rect, in local units, then its centre in world space.
            const float fx = r.width / img->sprite->size.x, fy = r.height / img->sprite->size.y;
            const Vec2 localCentre{r.x + (tile.dest.x + tile.dest.width / 2) * fx,
                                   r.y + (tile.dest.y + tile.dest.height / 2) * fy};
            const Vec2 c = t.TransformPoint(localCentre);
            const float dw = tile.dest.width * fx * ls.x, dh = tile.dest.height * fy * ls.y;
            SDL_Color col{static_cast<Uint8>(img->color.r * 255), static_cast<Uint8>(img->color.g * 255),
                          static_cast<Uint8>(img->color.b * 255), static_cast<Uint8>(img->color.a * 255)};
            quads.push_back({static_cast<SDL_Texture*>(tile.texture->native()),
                             {static_cast<int>(tile.source.x), static_cast<int>(tile.source.y),
                              static_cast<int>(tile.source.width), static_cast<int>(tile.source.height)},
                             {c.x - dw / 2, h - c.y - dh / 2, dw, dh},
                             -static_cast<double>(t.eulerZ()),
                             col,
                             clipped});
        }
        (void)size;
        return true;
    });
    return quads;
}

void BM_LevelFrame(benchmark::State& state) {
    Game& g = Get();
    if (!g.ok) return state.SkipWithError("the game did not start");
    g.Open(kDenseLevel);
    for (int i = 0; i < 10; ++i) g.Frame();
    for (auto _ : state) g.Frame();
    state.counters["draw_calls"] = static_cast<double>(g.host->app().ui()->drawList().commands.size());
}
BENCHMARK(BM_LevelFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_LevelFrameHandWrittenSdl(benchmark::State& state) {
    Game& g = Get();
    if (!g.ok) return state.SkipWithError("the game did not start");
    g.Open(kDenseLevel);
    for (int i = 0; i < 10; ++i) g.Frame();
    SDL_Rect clip{};
    const std::vector<HandQuad> quads = Collect(g, clip);
    Renderer& renderer = *g.host->app().renderer();
    auto* r = SDL_GetRenderer(static_cast<SDL_Window*>(renderer.nativeWindow()));
    for (auto _ : state) {
        renderer.BeginFrame(Color::Black());
        for (const HandQuad& q : quads) {
            SDL_RenderSetClipRect(r, q.clipped ? &clip : nullptr);
            SDL_SetTextureColorMod(q.texture, q.color.r, q.color.g, q.color.b);
            SDL_SetTextureAlphaMod(q.texture, q.color.a);
            SDL_RenderCopyExF(r, q.texture, &q.source, &q.dest, q.angle, nullptr, SDL_FLIP_NONE);
        }
        SDL_RenderSetClipRect(r, nullptr);
        renderer.Finish();
        renderer.Present();
    }
    for (const HandQuad& q : quads) {
        SDL_SetTextureColorMod(q.texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(q.texture, 255);
    }
    state.counters["quads"] = static_cast<double>(quads.size());
}
BENCHMARK(BM_LevelFrameHandWrittenSdl)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Two fingers spread from 200 to 1200 px over 120 frames (2 s at 60 fps) on the densest board;
// then, at zoom 6, one finger pans across the whole picture. Frame times are wall clock.
void BM_PinchToSixAndPanEverywhere(benchmark::State& state) {
    Game& g = Get();
    if (!g.ok) return state.SkipWithError("the game did not start");
    std::vector<double> ms;
    size_t peakTextures = 0;
    for (auto _ : state) {
        g.Open(kDenseLevel);
        for (int i = 0; i < 10; ++i) g.Frame();
        ms.clear();
        std::string steps = "pinch 540 850 6 2\n";
        g.host->app().RunSteps(steps);
        for (int i = 0; i < 125; ++i) {
            const auto t0 = std::chrono::steady_clock::now();
            g.Frame();
            ms.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
            peakTextures = std::max(peakTextures, TextureRegistry::LiveBytes());
        }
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
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    state.counters["peak_textures_mb"] = static_cast<double>(peakTextures) / 1048576.0;
    state.counters["peak_rss_mb"] = static_cast<double>(ru.ru_maxrss) / 1024.0;
}
BENCHMARK(BM_PinchToSixAndPanEverywhere)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
