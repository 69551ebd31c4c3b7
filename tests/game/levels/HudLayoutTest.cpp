// Where the HUD's pieces and the result screen's buttons sit on phone and tablet screens, measured
// on the real game's rectangles: the fail panel's "Remove ads" keeps clear of the HUD.
#include <cstdio>
#include <string>
#include <vector>

#include "engine/platform/Screen.h"
#include "engine/ui/UISystem.h"
#include "tests/game/boards/BoardGame.h"

namespace game {
namespace {

// A screen of each shape and the pixel scales its kind of screen draws at: phones are laid out on
// the design width (540 to 1440 pixels wide), tablets on the design height (1024 to 2732 high).
struct ScreenShape {
    const char* name;
    int width, height, dpi;
    std::vector<float> scales;
};
const ScreenShape kShapes[] = {
    {"phone", 720, 1280, 320, {0.5f, 720.f / 1080, 1, 1440.f / 1080}},
    {"tall phone", 1080, 2400, 420, {1}},
    {"tablet", 1536, 2048, 264, {1024.f / 1920, 2048.f / 1920, 2732.f / 1920}},
};

// Design units a piece keeps from its neighbours.
constexpr float kGap = 12;

bool Overlap(const Rect& a, const Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

std::string Describe(const Rect& r) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "[%.0f, %.0f, %.0f x %.0f]", r.x, r.y, r.width, r.height);
    return buf;
}

class HudLayoutTest : public BoardGame {
protected:
    void TearDown() override {
        Screen::Set(1080, 1920, 420);
        BoardGame::TearDown();
    }
    void Start(const ScreenShape& shape, double level) {
        Screen::Set(shape.width, shape.height, shape.dpi);
        Boot().Frames(2);
        ASSERT_NE(UIManager::Instance(), nullptr);
        SkipTutorial();
        ui().OpenLevel(level);
        host_->Frames(2);
    }
    void Resize(const ScreenShape& shape) {
        Screen::Set(shape.width, shape.height, shape.dpi);
        host_->Frames(2);
    }
    Rect RectOf(const std::string& path) {
        GameObject* o = host_->Find(path);
        EXPECT_NE(o, nullptr) << path;
        return o ? host_->app().ui()->DesignRect(*o) : Rect{};
    }
};

// Five misses from level 11 on fail the level: the fail panel's "Remove ads" button lies on the
// dimmed HUD, clear of its top bar (the hearts), its bottom buttons and the panel itself.
TEST_F(HudLayoutTest, TheFailPanelsRemoveAdsButtonKeepsClearOfTheHudAndThePanel) {
    Start(kShapes[0], 12);
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(host_->Run("tap 540 850")) << host_->error();
        host_->Wait(1.1);
    }
    ASSERT_TRUE(ui().GetUIActive("UILevelPass"));
    ASSERT_TRUE(host_->Find("UILevelPass/Content/BG/trsFail")->activeInHierarchy());
    GameObject* noAds = host_->Find("UILevelPass/btnNoAds");
    ASSERT_NE(noAds, nullptr);
    ASSERT_TRUE(noAds->activeInHierarchy());
    for (const ScreenShape& shape : kShapes) {
        SCOPED_TRACE(shape.name);
        Resize(shape);
        const Rect button = RectOf("UILevelPass/btnNoAds");
        const Rect screen = RectOf("UILevelPass");
        EXPECT_GE(button.x, screen.x);
        EXPECT_GE(button.y, screen.y);
        EXPECT_LE(button.x + button.width, screen.x + screen.width);
        EXPECT_LE(button.y + button.height, screen.y + screen.height);
        for (const char* other : {"UIMain/BG/Top", "UIMain/BG/Top/trsHeartGrid", "UIMain/BG/Bottom/btnSkip",
                                  "UIMain/BG/Bottom/btnTips", "UILevelPass/Content/BG"}) {
            const Rect r = RectOf(other);
            const Rect padded{r.x - kGap, r.y - kGap, r.width + 2 * kGap, r.height + 2 * kGap};
            EXPECT_FALSE(Overlap(button, padded))
                << "Remove ads " << Describe(button) << " on " << other << " " << Describe(r);
        }
    }
}

}  // namespace
}  // namespace game
