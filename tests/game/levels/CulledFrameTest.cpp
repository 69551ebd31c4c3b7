// Real boards drawn through the culling renderer against the same draw lists drawn naively: at
// zoom 1 and 4 the pictures match to 1/255 a channel, and zoomed in the culled frames draw less.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/host/TestHost.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UISystem.h"
#include "game/GameApp.h"
#include "game/shell/UIManager.h"
#include "game/state/DataManager.h"
#include "tests/support/GameContentGaps.h"

namespace game {
namespace {

using eng::CapturedFrame;
using eng::Color;

class CulledFrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::TestHost::Setup s;
        s.config = MakeAppConfig();
        s.expectErrors = test_support::GameContentGaps();
        host_ = std::make_unique<eng::TestHost>(s);
        ASSERT_TRUE(host_->ok());
        if (!host_->app().renderer()) GTEST_SKIP() << "no video";
        host_->Frames(2);
        auto& pd = DataManager::Instance().playerData;
        pd.IsFinishGuide = true;
        pd.UnlockHightestFindItemsLevel = 52;
        ASSERT_NE(UIManager::Instance(), nullptr);
    }
    void TearDown() override { host_.reset(); }

    // The UI's last list drawn again over a black screen, culled or not.
    CapturedFrame Redraw(bool culled) {
        eng::Renderer& r = *host_->app().renderer();
        r.SetCulling(culled);
        r.BeginFrame(Color::Black());
        r.Draw(host_->app().ui()->drawList());
        CapturedFrame f;
        EXPECT_TRUE(r.Capture(f));
        r.Present();
        r.SetCulling(true);
        return f;
    }

    std::unique_ptr<eng::TestHost> host_;
};

TEST_F(CulledFrameTest, BoardsLookTheSameCulledAtZoomOneAndFour) {
    for (double level : {1.0, 17.0, 38.0, 52.0}) {
        UIManager::Instance()->OpenLevel(level);
        host_->Frames(20);  // the opening animation and the art at its size
        for (double zoom : {1.0, 4.0}) {
            if (zoom > 1) {
                ASSERT_TRUE(host_->Run("pinch 540 850 " + std::to_string(zoom) + " 1\n")) << host_->error();
                host_->Frames(60);
            }
            const std::string what =
                "level " + std::to_string(int(level)) + " at zoom " + std::to_string(int(zoom));
            const CapturedFrame naive = Redraw(false);
            const CapturedFrame culled = Redraw(true);
            const eng::CullStats s = host_->app().renderer()->lastCull();
            ASSERT_EQ(naive.rgba.size(), culled.rgba.size());
            int worst = 0;
            size_t at = 0, off = 0;
            for (size_t i = 0; i < naive.rgba.size(); ++i) {
                const int d = std::abs(int(naive.rgba[i]) - int(culled.rgba[i]));
                off += d > 1;
                if (d > worst) {
                    worst = d;
                    at = i / 4;
                }
            }
            EXPECT_LE(worst, 1) << what << ": " << off << " channels differ, the worst at "
                                << at % size_t(naive.width) << "," << at / size_t(naive.width);
            // Zoomed in, the board's art beyond its window and what the picture hides are left out
            // (at zoom 1 what is left out depends on the board's layout).
            if (zoom > 1) {
                EXPECT_LT(s.drawsOut, s.drawsIn) << what;
                EXPECT_LT(s.pixelsOut, s.pixelsIn * 0.9) << what;
            }
        }
    }
}

}  // namespace
}  // namespace game
