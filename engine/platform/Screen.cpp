#include "engine/platform/Screen.h"

#include <atomic>

#include "engine/core/Log.h"

namespace eng::Screen {

namespace {
// Atomics: the values are set by the host at start-up and may be read from worker threads.
std::atomic<int> w{1080};
std::atomic<int> h{1920};
std::atomic<float> d{420.f};
std::atomic<int> fps{60};
}  // namespace

int width() {
    return w.load();
}
int height() {
    return h.load();
}
float dpi() {
    return d.load();
}

void Set(int width, int height, float dpi) {
    if (width <= 0 || height <= 0 || !(dpi > 0)) {
        Log::Error("Screen::Set: ignoring invalid size " + std::to_string(width) + "x" +
                   std::to_string(height) + " at " + std::to_string(dpi) + " dpi");
        return;
    }
    w = width;
    h = height;
    d = dpi;
}

int targetFrameRate() {
    return fps.load();
}

// Zero or negative asks for the default rate, so the host never divides by it.
void SetTargetFrameRate(int rate) {
    fps = rate > 0 ? rate : 60;
}

}  // namespace eng::Screen
