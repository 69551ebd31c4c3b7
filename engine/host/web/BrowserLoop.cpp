#include "engine/host/web/BrowserLoop.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/host/App.h"
#include "engine/platform/Screen.h"
#include "engine/render/TextRaster.h"
#include "engine/ui/UISystem.h"

namespace eng::web {

namespace {

App* gApp = nullptr;
// How long the last frames took to compute (ms), for the page's figures.
std::vector<double> gFrameMs;
size_t gFrameNext = 0;
constexpr size_t kFramesKept = 240;

double MedianFrameMs() {
    if (gFrameMs.empty()) return 0;
    std::vector<double> t = gFrameMs;
    std::nth_element(t.begin(), t.begin() + static_cast<std::ptrdiff_t>(t.size() / 2), t.end());
    return t[t.size() / 2];
}

// A change of the device pixel ratio (the browser's zoom, a move to another display) comes with no
// event of its own on every browser: a resize, which SDL answers with the canvas at the new ratio
// and the app with its screen, is sent for it.
void FollowPixelRatio() {
    static double seen = 0;
    const double ratio = emscripten_get_device_pixel_ratio();
    if (seen != 0 && ratio != seen) EM_ASM({ dispatchEvent(new Event('resize')); });
    seen = ratio;
}

void Tick(void* arg) {
    auto* app = static_cast<App*>(arg);
    FollowPixelRatio();
    const double start = emscripten_get_now();
    app->Frame();
    const double took = emscripten_get_now() - start;
    if (gFrameMs.size() < kFramesKept)
        gFrameMs.push_back(took);
    else
        gFrameMs[gFrameNext++ % kFramesKept] = took;
    if (gFrameMs.size() == 1) {
        // The first frame is drawn: the rest of the content may load now.
        EM_ASM({
            if (Module.qqContent) Module.qqContent.start();
        });
    }
    if (app->running()) return;
    emscripten_cancel_main_loop();
    // The quit handlers saved; the page keeps the record in IndexedDB from the folder's flush.
    app->Shutdown();
    gApp = nullptr;
    EM_ASM(
        {
            if (Module.qqEnded) Module.qqEnded($0);
        },
        app->exitCode());
}

std::string& Answer() {
    static std::string answer;
    return answer;
}

}  // namespace

double DevicePixelRatio() {
    return emscripten_get_device_pixel_ratio();
}

int RunBrowserLoop(App& app) {
    if (!app.Init()) {
        app.Shutdown();
        return app.exitCode() ? app.exitCode() : 1;
    }
    gApp = &app;
    // 0: at the display's rate (requestAnimationFrame); true: main's stack (and the app on it) stays.
    emscripten_set_main_loop_arg(&Tick, &app, 0, true);
    return 0;
}

}  // namespace eng::web

// For the page and its tests: JSON texts, valid until the next call.
extern "C" {

// The screen rectangle (pixels, y down) of the first active object whose path ends with path;
// "null" when there is none.
EMSCRIPTEN_KEEPALIVE const char* qq_object_rect(const char* path) {
    using namespace eng;
    std::string& out = web::Answer();
    out = "null";
    if (!web::gApp || !path || !web::gApp->ui()) return out.c_str();
    GameObject* g = web::gApp->scene().FindByPathSuffix(path, true);
    if (!g) return out.c_str();
    const Rect r = web::gApp->ui()->DesignRect(*g);
    const Vec2 a = web::gApp->ui()->DesignToScreen({r.x, r.y});
    const Vec2 b = web::gApp->ui()->DesignToScreen({r.x + r.width, r.y + r.height});
    const float h = static_cast<float>(Screen::height());
    char text[160];
    std::snprintf(text, sizeof text, "{\"x\":%.1f,\"y\":%.1f,\"w\":%.1f,\"h\":%.1f}", std::min(a.x, b.x),
                  h - std::max(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
    out = text;
    return out.c_str();
}

// The screen's size in pixels, whether the game runs, its clock (engine seconds and frames: a test
// waits on the game's time, not the wall's), the median time of the last frames' work and how
// often a font arrived after text was drawn without it.
EMSCRIPTEN_KEEPALIVE const char* qq_screen_info() {
    std::string& out = eng::web::Answer();
    char text[200];
    std::snprintf(text, sizeof text,
                  "{\"width\":%d,\"height\":%d,\"running\":%s,\"time\":%.4f,\"frames\":%lld,\"frameMs\":%.2f,"
                  "\"fontsVersion\":%d}",
                  eng::Screen::width(), eng::Screen::height(), eng::web::gApp ? "true" : "false",
                  eng::web::gApp ? eng::Time::time() : 0.0,
                  static_cast<long long>(eng::web::gApp ? eng::Time::frameCount() : 0),
                  eng::web::MedianFrameMs(), eng::TextRaster::FontsVersion());
    out = text;
    return out.c_str();
}

// How wide a text is laid out on one line at a pixel size, regular or bold: the page's test
// compares the browser's text with the desktop's.
EMSCRIPTEN_KEEPALIVE double qq_text_width(const char* utf8, int pixelSize, int bold) {
    if (!utf8) return 0;
    eng::TextStyle style;
    style.fontSize = pixelSize;
    style.bold = bold != 0;
    style.wrap = false;
    return eng::TextRaster::Measure(utf8, style, 0).x;
}
}
