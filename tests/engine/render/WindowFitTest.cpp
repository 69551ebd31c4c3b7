// A desktop window fits the display's usable area with its frame, the screen's proportions kept:
// never past a panel or the display's top, never scaled up, centred in what is free.
#include "engine/render/WindowFit.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace eng {
namespace {

struct Case {
    const char* what;
    int screenW, screenH;
    WindowRect usable;
    WindowFrame frame;
};

TEST(WindowFit, TheWindowAndItsFrameStayInsideTheUsableArea) {
    const Case cases[] = {
        {"a phone screen on a laptop with a top panel", 1080, 1920, {0, 32, 1920, 1048}, {37, 1, 1, 1, true}},
        {"a frame not known yet", 1080, 1920, {0, 32, 1920, 1048}, {}},
        {"a tall title bar on a small display", 1080, 1920, {0, 27, 1366, 713}, {90, 0, 0, 0, true}},
        {"a dock at the bottom", 1080, 2400, {0, 0, 2560, 1340}, {30, 0, 0, 0, true}},
        {"a second display, portrait", 1080, 1920, {1920, -400, 1200, 1880}, {37, 2, 2, 2, true}},
        {"a landscape screen on a narrow display", 1920, 1080, {0, 0, 1024, 1400}, {37, 4, 4, 4, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const WindowRect r = FitWindow(c.screenW, c.screenH, c.usable, c.frame);
        const int top = c.frame.known ? c.frame.top : 24;
        EXPECT_GE(r.y - top, c.usable.y) << "the frame's top stays below the panel";
        EXPECT_LE(r.y + r.h + c.frame.bottom, c.usable.y + c.usable.h);
        EXPECT_GE(r.x - c.frame.left, c.usable.x);
        EXPECT_LE(r.x + r.w + c.frame.right, c.usable.x + c.usable.w);
        // The proportions, to a pixel, and as large as fits on one axis.
        EXPECT_LE(std::abs(r.w * c.screenH - r.h * c.screenW), std::max(c.screenW, c.screenH));
        // As large as fits: the room is used up on one axis (a frame not known yet keeps some).
        const int freeW = c.usable.w - c.frame.left - c.frame.right - r.w;
        const int freeH = c.usable.h - c.frame.top - c.frame.bottom - r.h;
        if (c.frame.known) {
            EXPECT_TRUE(freeW <= 1 || freeH <= 1) << "free " << freeW << " x " << freeH;
        }
        // Centred across.
        EXPECT_NEAR(r.x - c.frame.left - c.usable.x, c.usable.x + c.usable.w - (r.x + r.w + c.frame.right),
                    1);
    }
}

TEST(WindowFit, ASmallScreenIsNotScaledUpAndNoDisplayLeavesItsSize) {
    const WindowRect big = FitWindow(540, 960, {0, 0, 2560, 1400}, {30, 0, 0, 0, true});
    EXPECT_EQ(big.w, 540);
    EXPECT_EQ(big.h, 960);
    EXPECT_EQ(big.x, (2560 - 540) / 2);
    EXPECT_EQ(big.y, 30 + (1370 - 960) / 2);
    for (WindowRect none : {WindowRect{0, 0, 0, 0}, WindowRect{0, 0, -5, 800}}) {
        const WindowRect r = FitWindow(1080, 1920, none, {});
        EXPECT_EQ(r.w, 1080);
        EXPECT_EQ(r.h, 1920);
    }
    // A frame larger than the display still leaves a window.
    const WindowRect tiny = FitWindow(1080, 1920, {0, 0, 100, 100}, {200, 0, 0, 0, true});
    EXPECT_GE(tiny.w, 1);
    EXPECT_GE(tiny.h, 1);
}

}  // namespace
}  // namespace eng
