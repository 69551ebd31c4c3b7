// A board-like picture at 1080 x 1920: a 1080 x 1300 SVG background (gradients, hills, trees,
// houses), 150 clutter images of 20 distinct emoji-style SVGs (32 x 32 view box, drawn at 60 to
// 300 units) and 12 items, in a RectMask window. It measures (a) a cold load to the first drawn
// frame, (b) a pinch from zoom 1 to 6 over 2 s at 60 frames a second, (c) the process's peak
// resident memory after zooming to 6 and panning over the whole picture. Every frame is finished
// (a pixel read back) before it is timed.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "bench/ColdOpenSamples.h"
#include "bench/FrameTrace.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/Screen.h"
#include "engine/render/Renderer.h"
#include "engine/resources/DiskCache.h"
#include "engine/resources/RasterCache.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/ImageRaster.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/UISystem.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {

constexpr float kPictureW = 1080, kPictureH = 1300;
constexpr int kEmoji = 20, kClutter = 150, kItems = 12;

std::string Hex(std::mt19937& rng) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "#%06x", static_cast<unsigned>(rng() & 0xffffff));
    return buf;
}

std::string Background() {
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> u(0, 1);
    std::ostringstream s;
    s << R"~(<svg xmlns="http://www.w3.org/2000/svg" width="1080" height="1300" viewBox="0 0 1080 1300">)~"
      << R"~(<defs><linearGradient id="sky" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#6fc3ff"/>)~"
      << R"~(<stop offset="1" stop-color="#e9f6ff"/></linearGradient>)~"
      << R"~(<radialGradient id="sun" cx="0.5" cy="0.5" r="0.5"><stop offset="0" stop-color="#fff3a0"/>)~"
      << R"~(<stop offset="1" stop-color="#ffb300"/></radialGradient>)~"
      << R"~(<linearGradient id="hill" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#8fd46a"/>)~"
      << R"~(<stop offset="1" stop-color="#3f8f2c"/></linearGradient></defs>)~"
      << R"~(<rect width="1080" height="1300" fill="url(#sky)"/><circle cx="860" cy="180" r="110" fill="url(#sun)"/>)~";
    for (int i = 0; i < 8; ++i) {  // rolling hills, back to front
        float y = 420 + i * 95;
        s << "<path d=\"M0 " << y << " C" << 300 * u(rng) << " " << y - 120 * u(rng) << " "
          << 600 + 300 * u(rng) << " " << y + 80 * u(rng) << " 1080 " << y - 40 * u(rng)
          << " L1080 1300 L0 1300 Z\" fill=\"" << (i % 2 ? "url(#hill)" : Hex(rng))
          << "\" stroke=\"#2f6f22\" stroke-width=\"3\"/>";
    }
    for (int i = 0; i < 60; ++i) {  // trees
        float x = 1080 * u(rng), y = 520 + 760 * u(rng), r = 18 + 40 * u(rng);
        s << "<rect x=\"" << x - r / 6 << "\" y=\"" << y << "\" width=\"" << r / 3 << "\" height=\""
          << r * 1.2f << "\" fill=\"#6d4c2f\"/><circle cx=\"" << x << "\" cy=\"" << y << "\" r=\"" << r
          << "\" fill=\"" << Hex(rng) << "\" stroke=\"#1f4f18\" stroke-width=\"2\"/>";
    }
    for (int i = 0; i < 25; ++i) {  // houses
        float x = 1000 * u(rng), y = 600 + 650 * u(rng), w = 60 + 80 * u(rng);
        s << "<rect x=\"" << x << "\" y=\"" << y << "\" width=\"" << w << "\" height=\"" << w * 0.7f
          << "\" fill=\"#f4e1c1\" stroke=\"#5a3b22\" stroke-width=\"3\"/><path d=\"M" << x - 10 << " " << y
          << " L" << x + w / 2 << " " << y - w * 0.5f << " L" << x + w + 10 << " " << y << " Z\" fill=\""
          << Hex(rng) << "\"/><rect x=\"" << x + w * 0.2f << "\" y=\"" << y + w * 0.2f << "\" width=\""
          << w * 0.2f << "\" height=\"" << w * 0.2f
          << "\" fill=\"#9ad0ff\" stroke=\"#ffffff\" stroke-width=\"2\"/>";
    }
    for (int i = 0; i < 6; ++i)  // clouds
        s << "<ellipse cx=\"" << 1080 * u(rng) << "\" cy=\"" << 80 + 250 * u(rng) << "\" rx=\""
          << 60 + 80 * u(rng) << "\" ry=\"" << 25 + 20 * u(rng)
          << "\" fill=\"#ffffff\" fill-opacity=\"0.85\"/>";
    s << "</svg>";
    return s.str();
}

// A face, a fruit or a gem: a few shapes with a gradient, in a 32 x 32 view box like emoji art.
std::string Emoji(int i) {
    std::mt19937 rng(100 + i);
    std::string a = Hex(rng), b = Hex(rng), c = Hex(rng);
    std::ostringstream s;
    s << R"~(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 32 32"><defs><radialGradient id="g" cx="0.35" )~"
      << R"~(cy="0.3" r="0.8"><stop offset="0" stop-color=")~" << a << R"~("/><stop offset="1" stop-color=")~"
      << b << R"~("/></radialGradient></defs>)~";
    switch (i % 4) {
        case 0:
            s << R"~(<circle cx="16" cy="16" r="14" fill="url(#g)" stroke="#40230a" stroke-width="1"/>)~"
              << R"~(<ellipse cx="11" cy="13" rx="2" ry="3" fill="#40230a"/><ellipse cx="21" cy="13" rx="2" ry="3")~"
              << R"~( fill="#40230a"/><path d="M9 20 Q16 27 23 20" fill="none" stroke="#40230a" stroke-width="2")~"
              << R"~( stroke-linecap="round"/>)~";
            break;
        case 1:
            s << R"~(<path d="M16 8 C8 2 1 10 4 18 C7 26 13 30 16 28 C19 30 25 26 28 18 C31 10 24 2 16 8 Z")~"
              << R"~( fill="url(#g)" /
                > < path d = "M16 8 C16 5 18 2 21 1" fill = "none" stroke =
                ")~"
              << c
              << R"~(" stroke-width="2"/><ellipse cx="10" cy="13" rx="3" ry="2" fill="#ffffff" fill-opacity="0.5"/>)~";
            break;
        case 2:
            s << R"~(<path d="M6 11 L11 4 L21 4 L26 11 L16 29 Z" fill="url(#g)" stroke =
                ")~"
              << c
              << R"~(" stroke-width="1"/><path d="M6 11 L26 11 M11 4 L16 11 L21 4 M16 11 L16 29" fill="none")~"
              << R"~( stroke="#ffffff" stroke-opacity="0.6" stroke-width="0.8"/>)~";
            break;
        default:
            s << R"~(<rect x="4" y="9" width="24" height="19" rx="4" fill="url(#g)"/><rect x="4" y="9" width="24")~"
              << R"~( height="5" rx="2" fill=")~" << c
              << R"~("/><circle cx="16" cy="19" r="4" fill="#ffffff")~"
              << R"~( fill-opacity="0.7"/><path d="M12 9 Q16 1 20 9" fill="none" stroke=")~" << c
              << R"~(" stroke-width="2"/>)~";
    }
    s << "</svg>";
    return s.str();
}

size_t StatusBytes(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field, 0) == 0) return std::stoull(line.substr(std::strlen(field))) * 1024;
    return 0;
}

size_t PeakResidentBytes() {
    return StatusBytes("VmHWM:");
}

double NowMs() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

struct Fixture {
    std::unique_ptr<Renderer> renderer;
    std::unique_ptr<Scene> scene;
    std::unique_ptr<UISystem> ui;
    GameObject* window = nullptr;
    GameObject* picture = nullptr;
    fs::path root;
    bool ok = false;
    int errors = 0;  // logged while measuring: a failed draw would flatter the figures

    Fixture() {
        Log::SetConsoleEnabled(false);
        Log::AddHook(
            [this](const std::string&, const std::string&, LogType t) { errors += t == LogType::Error; });
        Screen::Set(1080, 1920, 420);
        Time::Reset();
        Time::SetFixedStep(1.0 / 60);
        RendererOptions ro;
        ro.headless = true;
        renderer = Renderer::Create(ro);
        if (!renderer) return;
        root = fs::temp_directory_path() / ("bench_zoom_content-" + std::to_string(::getpid()));
        fs::create_directories(root / "Board");
        std::ofstream(root / "Board/background.svg") << Background();
        for (int i = 0; i < kEmoji; ++i)
            std::ofstream(root / ("Board/emoji" + std::to_string(i) + ".svg")) << Emoji(i);
        Resources::SetRoot(root);
        scene = std::make_unique<Scene>();
        scene->MakeCurrent();
        ui = std::make_unique<UISystem>(*scene, nullptr, renderer.get());
        GameObject* canvas = scene->CreateObject("Canvas");
        canvas->AddComponent<Canvas>();
        canvas->AddComponent<CanvasScaler>();
        window = scene->CreateObject("window", canvas);
        window->transform().Set({0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -260}, {kPictureW, kPictureH});
        window->AddComponent<RectMask>();
        ok = true;
    }
    ~Fixture() {
        if (!root.empty()) fs::remove_all(root);
    }

    Image* AddImage(GameObject* parent, const std::string& sprite, Vec2 pos, Vec2 size) {
        GameObject* g = scene->CreateObject("img", parent);
        g->transform().Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, pos, size);
        auto* img = g->AddComponent<Image>();
        img->sprite = Resources::LoadVectorSprite(sprite);
        return img;
    }

    // The board as a level loads it: every picture read and parsed, then the objects.
    void Load() {
        std::mt19937 rng(3);
        std::uniform_real_distribution<float> u(0, 1);
        picture = scene->CreateObject("picture", window);
        picture->transform().Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {kPictureW, kPictureH});
        AddImage(picture, "Board/background", {0, 0}, {kPictureW, kPictureH});
        for (int i = 0; i < kClutter + kItems; ++i) {
            float side = i < kClutter ? 60 + 240 * u(rng) : 90 + 40 * u(rng);
            Vec2 pos{(u(rng) - 0.5f) * (kPictureW - side), (u(rng) - 0.5f) * (kPictureH - side)};
            AddImage(picture, "Board/emoji" + std::to_string(i % kEmoji), pos, {side, side});
        }
    }

    void Unload() {
        GameObject::Destroy(picture);
        picture = nullptr;
        scene->Frame();
        Resources::Clear();
    }

    double DrawFrame() {
        double t0 = NowMs();
        renderer->BeginFrame(Color::Black());
        scene->Frame();
        renderer->Finish();
        renderer->Present();
        return NowMs() - t0;
    }

    void Zoom(float zoom, Vec2 pan = {}) {
        picture->transform().localScale = {zoom, zoom, 1};
        picture->transform().anchoredPosition = pan;
    }

    int MissingArt() {
        int missing = 0;
        scene->Walk([&](GameObject& g) {
            if (auto* img = g.GetComponent<Image>(); img && img->sprite && img->sprite->vector)
                missing += !img->raster() || img->raster()->tiles().empty();
            return true;
        });
        return missing;
    }

    // Draws until no raster is on its way (two frames at least: one to ask, one to let go).
    void Settle() {
        for (int i = 0; i < 600 && (i < 2 || RasterCache::Instance().pendingCount() > 0); ++i) DrawFrame();
        DrawFrame();
    }
};

Fixture& Get() {
    static Fixture f;
    return f;
}

void BM_ColdLoadToFirstFrame(benchmark::State& state) {
    Fixture& f = Get();
    if (!f.ok) {
        state.SkipWithError("no renderer");
        return;
    }
    // Without the disk cache and with it warm, one of each in turn.
    const fs::path folder = bench::ScratchCacheFolder("bench-zoom-cache");
    fs::remove_all(folder);
    bench::UseDiskCache(folder, true);
    f.Load();
    f.DrawFrame();
    f.Unload();
    DiskCache::Instance().Flush();
    bench::ColdOpenSamples samples;
    int missing = 0, round = 0;
    for (auto _ : state) {
        const bool cached = round++ % 2 == 1;
        bench::UseDiskCache(folder, cached);
        samples.Time(cached, [&] {
            f.Load();
            f.DrawFrame();
        });
        state.SetIterationTime((cached ? samples.cached : samples.uncached).back() / 1000);
        missing += f.MissingArt();
        f.Unload();
    }
    bench::UseDiskCache(folder, false);
    fs::remove_all(folder);
    samples.Report(state);
    state.counters["median_ms"] = Median(samples.uncached);
    state.counters["max_ms"] = *std::max_element(samples.uncached.begin(), samples.uncached.end());
    state.counters["missing_art"] = missing;
    state.counters["errors"] = f.errors;
}
BENCHMARK(BM_ColdLoadToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

// Zoom 1 to 6 in 120 frames (2 s at 60 frames a second), exponential as a pinch feels.
void BM_PinchZoom(benchmark::State& state) {
    Fixture& f = Get();
    if (!f.ok) {
        state.SkipWithError("no renderer");
        return;
    }
    std::vector<double> medians, maxima;
    int missing = 0, round = 0;
    bench::FrameTrace trace;
    for (auto _ : state) {
        f.Load();
        f.DrawFrame();
        f.Settle();
        std::vector<double> frames;
        const size_t first = trace.rows().size();
        for (int i = 0; i < 120; ++i) {
            f.Zoom(std::pow(6.f, i / 119.f));
            trace.Begin();
            frames.push_back(f.DrawFrame());
            trace.End(frames.back());
            missing += f.MissingArt();
        }
        trace.Write("vector-art board, pinch 1 to 6, round " + std::to_string(++round), first);
        double median = Median(frames), most = *std::max_element(frames.begin(), frames.end());
        medians.push_back(median);
        maxima.push_back(most);
        state.SetIterationTime(median / 1000);
        f.Settle();
        f.Unload();
    }
    double most = *std::max_element(maxima.begin(), maxima.end());
    state.counters["median_ms"] = Median(medians);
    state.counters["max_ms"] = most;
    state.counters["max_over_median"] = most / Median(medians);
    trace.Report(state, "");
    state.counters["missing_art"] = missing;
    state.counters["errors"] = f.errors;
}
BENCHMARK(BM_PinchZoom)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// At zoom 6, a sweep row by row over the whole picture, 60 frames a row; then back to zoom 1.
void BM_ZoomPanMemory(benchmark::State& state) {
    Fixture& f = Get();
    if (!f.ok) {
        state.SkipWithError("no renderer");
        return;
    }
    size_t peakCache = 0;
    std::vector<double> frames;
    for (auto _ : state) {
        f.Load();
        f.DrawFrame();
        const float zoom = 6;
        float rangeX = (kPictureW * zoom - kPictureW) / 2, rangeY = (kPictureH * zoom - kPictureH) / 2;
        for (int row = 0; row < 7; ++row) {
            for (int i = 0; i < 60; ++i) {
                float fx = i / 59.f;
                if (row % 2) fx = 1 - fx;
                f.Zoom(zoom, {rangeX * (1 - 2 * fx), rangeY * (row / 3.f - 1)});
                frames.push_back(f.DrawFrame());
                peakCache = std::max(peakCache, RasterCache::Instance().bytes());
            }
        }
        f.Zoom(1);
        f.Settle();
        state.SetIterationTime(Median(frames) / 1000);
        state.counters["cache_after_zoom_out_mb"] = RasterCache::Instance().bytes() / 1048576.0;
        f.Unload();
    }
    state.counters["peak_rss_mb"] = PeakResidentBytes() / 1048576.0;
    state.counters["peak_textures_mb"] = peakCache / 1048576.0;
    state.counters["pan_median_ms"] = Median(frames);
    state.counters["pan_max_ms"] = *std::max_element(frames.begin(), frames.end());
    state.counters["errors"] = f.errors;
}
BENCHMARK(BM_ZoomPanMemory)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
