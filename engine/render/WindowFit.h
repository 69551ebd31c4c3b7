#pragma once
// Where a desktop window goes: the screen's pixel size scaled down (never up) to fit the display's
// usable area (the display less its panels and docks) together with the window's frame, the
// proportions kept, centred in that area. The frame's sides may be unknown before the window is
// first shown; then a title bar's worth is kept free above it.
#include <algorithm>
#include <cmath>

namespace eng {

struct WindowRect {
    int x = 0, y = 0, w = 0, h = 0;  // the client area, in display coordinates
};

struct WindowFrame {
    int top = 0, left = 0, bottom = 0, right = 0;
    bool known = false;
};

// screenW x screenH: the game's screen in pixels; usable: the display's usable bounds.
WindowRect FitWindow(int screenW, int screenH, const WindowRect& usable, const WindowFrame& frame);

}  // namespace eng
