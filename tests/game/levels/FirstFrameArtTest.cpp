// A level's first frames show its vector art at the size it is drawn: a first-time player's game
// opens level 1 under the tutorial; no picture may keep a dot-sized raster (a layout pass before the
// window has its size) stretched over the board while sharper ones come from the background.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/host/TestHost.h"
#include "engine/ui/Image.h"
#include "engine/ui/ImageRaster.h"
#include "game/GameApp.h"
#include "tests/support/GameContentGaps.h"

namespace game {
namespace {

// The vector pictures on show drawn from a raster more than `factor` times smaller than their size
// on screen (a raster at the largest base size aside: larger ones come as tiles by design).
std::string Stretched(eng::TestHost& host, float factor, int& shown) {
    std::string out;
    shown = 0;
    host.scene().Walk([&](eng::GameObject& o) {
        if (!o.activeInHierarchy()) return false;
        const auto* image = o.GetComponent<eng::Image>();
        const eng::ImageRaster* raster = image ? image->raster() : nullptr;
        if (!raster || raster->tiles().empty()) return true;
        ++shown;
        const int have = std::max(raster->baseSize(), raster->sharpSize());
        if (have < eng::ImageRaster::kBaseMax && have * factor < raster->wantedSize())
            out += o.Path() + " " + std::to_string(have) + " px for " + std::to_string(raster->wantedSize()) +
                   "; ";
        return true;
    });
    return out;
}

TEST(FirstFrameArt, TheTutorialsLevelOpensWithItsArtAtItsSize) {
    eng::TestHost::Setup s;
    s.config = MakeAppConfig();
    s.expectErrors = test_support::GameContentGaps();
    eng::TestHost host(s);
    ASSERT_TRUE(host.ok());
    if (!host.app().renderer()) GTEST_SKIP() << "no video";
    int shown = 0;
    for (int frame = 1; frame <= 10; ++frame) {
        host.Frames(1);
        // The first frame draws the board at its size. From then on it zooms in to show the pinch:
        // its sharper rasters come from the background, so a step or two behind is by design; a
        // dot stretched is not.
        EXPECT_EQ(Stretched(host, frame == 1 ? 1.2f : 2.f, shown), "") << "frame " << frame;
    }
    EXPECT_GT(shown, 20) << "the board's pictures are on show";
}

}  // namespace
}  // namespace game
