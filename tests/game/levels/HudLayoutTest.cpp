// Where the HUD's pieces and the result screen's buttons sit on phone and tablet screens, measured
// on the real game's rectangles: the level's name keeps clear of the buttons and hearts beside it
// in every language and pixel density, and the fail panel's "Remove ads" keeps clear of the HUD.
#include <cstdio>
#include <string>
#include <vector>

#include "engine/platform/Screen.h"
#include "engine/render/TextRaster.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "game/shell/EventName.h"
#include "game/tables/Language.h"
#include "tests/game/boards/BoardGame.h"

namespace game {
namespace {

constexpr Language kLanguages[] = {Language::CN, Language::EN, Language::TW, Language::VN,
                                   Language::ES, Language::KR, Language::ID, Language::DE,
                                   Language::TH, Language::JP, Language::FR};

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

// The widest level number the game shows, in every language: the text, drawn centred in its box
// at each pixel scale, leaves a gap to the stage-list button on its left and the first heart.
TEST_F(HudLayoutTest, TheLevelsNameKeepsAGapToTheButtonAndTheHeartsInEveryLanguage) {
    Start(kShapes[0], 1);
    const int last = ui().GetCurLevelConfigCount();
    ui().OpenLevel(last);
    host_->Frames(2);
    ASSERT_EQ(ui().curLevel, last);
    std::vector<std::string> failures;
    for (const ScreenShape& shape : kShapes) {
        Resize(shape);
        for (Language language : kLanguages) {
            record().curLanguage = static_cast<int32_t>(language);
            EventManager::DispatchEvent(EventName::OnLanguageChange);
            host_->Frames(1);
            GameObject* level = host_->Find("UIMain/BG/Top/txtLevel");
            ASSERT_NE(level, nullptr);
            const Text* text = level->GetComponent<Text>();
            ASSERT_NE(text, nullptr);
            ASSERT_NE(text->text().find(std::to_string(last)), std::string::npos) << text->text();
            const Rect box = RectOf("UIMain/BG/Top/txtLevel");
            const Rect button = RectOf("UIMain/BG/Top/btnStageChoose");
            const Rect heart = RectOf("UIMain/BG/Top/trsHeartGrid/heart1");
            for (float scale : shape.scales) {
                const TextFit fit = TextRaster::Fit(text->text(), text->style(), box.size(), scale);
                const float left = box.x + (box.width - fit.extent.x) / 2, right = left + fit.extent.x;
                char at[160];
                std::snprintf(at, sizeof at, "%s at scale %.3f [%s] \"%s\": ", shape.name, scale,
                              std::string(LanguageName(language)).c_str(), text->text().c_str());
                const std::string where = at;
                if (fit.lines != 1) failures.push_back(where + std::to_string(fit.lines) + " lines");
                if (left < button.x + button.width + kGap)
                    failures.push_back(where + "starts " + std::to_string(left - button.x - button.width) +
                                       " after the stage-list button");
                if (right > heart.x - kGap)
                    failures.push_back(where + "ends " + std::to_string(heart.x - right) +
                                       " before the first heart");
            }
        }
    }
    std::string report;
    for (const std::string& f : failures) report += "\n  " + f;
    EXPECT_TRUE(failures.empty()) << report;
}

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
