#include "engine/render/WindowFit.h"

namespace eng {

namespace {

// Room kept for a title bar whose height is not known yet: a common one at 100 % to 200 % scale.
int GuessedTitleBar(const WindowRect& usable) {
    return std::clamp(usable.h / 20, 24, 64);
}

}  // namespace

WindowRect FitWindow(int screenW, int screenH, const WindowRect& usable, const WindowFrame& frame) {
    screenW = std::max(1, screenW);
    screenH = std::max(1, screenH);
    if (usable.w <= 0 || usable.h <= 0) return {usable.x, usable.y, screenW, screenH};  // nothing to fit
    WindowFrame f = frame;
    if (!f.known) f = {GuessedTitleBar(usable), 0, 0, 0, false};
    const int roomW = std::max(1, usable.w - std::max(0, f.left) - std::max(0, f.right));
    const int roomH = std::max(1, usable.h - std::max(0, f.top) - std::max(0, f.bottom));
    const double scale = std::min({1.0, roomW / double(screenW), roomH / double(screenH)});
    WindowRect r;
    r.w = std::max(1, static_cast<int>(std::floor(screenW * scale)));
    r.h = std::max(1, static_cast<int>(std::floor(screenH * scale)));
    r.x = usable.x + std::max(0, f.left) + (roomW - r.w) / 2;
    r.y = usable.y + std::max(0, f.top) + (roomH - r.h) / 2;
    return r;
}

}  // namespace eng
