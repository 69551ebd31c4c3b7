// Every screen under Prefabs/UI, whatever is there, in each of the eleven languages, opened as the
// game opens it: every active text must fit its rectangle (best fit applied) and every character
// must have a glyph in a font; on phone and tablet screens of several pixel densities, a button's
// label stays on one line inside its button. Then a change of the screen's size lays the open
// screens out again.
#include <algorithm>
#include <cstdio>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "ShellGame.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Screen.h"
#include "engine/render/TextRaster.h"
#include "engine/render/Utf8.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "game/levels/UILevelPass.h"
#include "game/shell/EventManager.h"
#include "game/shell/EventName.h"
#include "game/shell/UIManager.h"
#include "game/shell/UIName.h"
#include "game/state/DataManager.h"
#include "game/tables/Language.h"

namespace game {
namespace {

constexpr Language kLanguages[] = {Language::CN, Language::EN, Language::TW, Language::VN,
                                   Language::ES, Language::KR, Language::ID, Language::DE,
                                   Language::TH, Language::JP, Language::FR};

// The HUD and the toast live in the normal layer, every other screen in the pop-up layer.
bool PopUp(const std::string& name) {
    return name != UIName::UIMain && name != UIName::UITips;
}

std::string RelativePath(const GameObject* obj, const GameObject* root) {
    std::string path = obj->Path(), base = root->Path();
    return path.size() > base.size() ? path.substr(base.size() + 1) : obj->name();
}

std::string CodePoints(const std::u32string& chars) {
    std::string out;
    char buf[16];
    for (char32_t c : chars) {
        std::snprintf(buf, sizeof buf, "%sU+%04X", out.empty() ? "" : " ", static_cast<unsigned>(c));
        out += buf;
    }
    return out;
}

class ScreenTextsTest : public ShellGame {
protected:
    void TearDown() override {
        Screen::Set(1080, 1920, 420);
        ShellGame::TearDown();
    }
    static std::vector<std::string> Screens() { return Resources::List("Prefabs/UI"); }
    // Opens a screen afresh, so it fills its texts in the current language, and lets its open
    // transition end.
    UIBase* Open(UIManager* ui, const std::string& name) {
        if (ui->GetUIActive(name)) ui->CloseUI(name, false);
        UIBase* screen = ui->GetUIComponent(name, PopUp(name));
        host_->Wait(0.5);
        return screen;
    }
    // One line per text that leaves its rectangle or lacks glyphs.
    static void CheckTexts(const std::string& name, Language language, GameObject* root,
                           std::vector<std::string>& failures) {
        for (Text* t : root->GetComponentsInChildren<Text>()) {
            if (!t->isActiveAndEnabled() || t->text().empty()) continue;
            const TextFit fit = t->Fit();
            const Vec2 box = t->transform().rect().size();
            std::ostringstream where;
            where << name << ": " << RelativePath(t->gameObject(), root) << " [" << LanguageName(language)
                  << "] \"" << t->text() << "\": ";
            if (fit.overflows)
                failures.push_back(where.str() + "overflows its " + std::to_string(int(box.x)) + " x " +
                                   std::to_string(int(box.y)) + " rectangle (needs " +
                                   std::to_string(int(fit.extent.x + 0.5f)) + " x " +
                                   std::to_string(int(fit.extent.y + 0.5f)) + " at size " +
                                   std::to_string(fit.fontSize) + ")");
            if (!fit.missingGlyphs.empty())
                failures.push_back(where.str() + "no font has " + CodePoints(fit.missingGlyphs));
        }
    }
};

TEST_F(ScreenTextsTest, EveryTextFitsItsRectangleWithItsGlyphsInEveryLanguage) {
    const std::vector<std::string> screens = Screens();
    ASSERT_FALSE(screens.empty());
    Boot().Frames(2);
    UIManager* ui = UIManager::Instance();
    ASSERT_NE(ui, nullptr);
    std::vector<std::string> failures;
    int checked = 0;
    for (Language language : kLanguages) {
        // As the settings screen changes it: the record, then the event the screens refresh on.
        DataManager::Instance().playerData.curLanguage = static_cast<int32_t>(language);
        EventManager::DispatchEvent(EventName::OnLanguageChange);
        for (const std::string& name : screens) {
            SCOPED_TRACE(name + " in " + std::string(LanguageName(language)));
            UIBase* screen = Open(ui, name);
            if (!screen) {
                failures.push_back(name + ": could not be opened");
                continue;
            }
            CheckTexts(name, language, screen->gameObject(), failures);
            ++checked;
            ui->CloseUI(name, false);
        }
    }
    EXPECT_EQ(checked, static_cast<int>(screens.size() * std::size(kLanguages)));
    std::string report;
    for (const std::string& f : failures) report += "\n  " + f;
    EXPECT_TRUE(failures.empty()) << failures.size() << " texts do not read well:" << report;
}

// A screen shape laid out for real, and the pixel scales of the screens of that shape: a label is
// drawn at the screen's pixels and lays out a little differently at each (hinting, rounding), so
// one that just fits on a 1080-wide phone can wrap on a 720-wide one.
struct ScreenShape {
    const char* name;
    int width, height, dpi;
    std::vector<float> scales;
};

// Phones are laid out on the design width (540 x 960 to 1440 x 3200 wide), tablets on the design
// height (768 x 1024 to 2048 x 2732).
const ScreenShape kLabelShapes[] = {
    {"phone", 720, 1280, 320, {0.5f, 720.f / 1080, 1, 1440.f / 1080}},
    {"tablet", 1536, 2048, 264, {1024.f / 1920, 2048.f / 1920, 2732.f / 1920}},
};

// One language on one screen shape: each case is a test of its own, so they run side by side.
struct LabelCase {
    Language language;
    const ScreenShape* shape;
};

std::vector<LabelCase> LabelCases() {
    std::vector<LabelCase> cases;
    for (Language language : kLanguages)
        for (const ScreenShape& shape : kLabelShapes) cases.push_back({language, &shape});
    return cases;
}

// How the case reads in test listings (in place of its bytes).
void PrintTo(const LabelCase& c, std::ostream* os) {
    *os << LanguageName(c.language) << " on a " << c.shape->name << " of " << c.shape->width << " x "
        << c.shape->height << " at " << c.shape->dpi << " dpi";
}

class ButtonLabelsTest : public ScreenTextsTest, public ::testing::WithParamInterface<LabelCase> {
protected:
    // One line per label of an active button that wraps, overflows its box or leaves its button.
    static void CheckLabels(const std::string& name, Language language, GameObject* root,
                            const std::vector<float>& scales, std::vector<std::string>& failures) {
        UISystem* uis = UISystem::Current();
        for (Button* button : root->GetComponentsInChildren<Button>()) {
            if (!button->isActiveAndEnabled()) continue;
            const Rect outer = uis->DesignRect(*button->gameObject());
            for (Text* t : button->gameObject()->GetComponentsInChildren<Text>()) {
                if (!t->isActiveAndEnabled() || t->text().empty()) continue;
                const Rect box = uis->DesignRect(*t->gameObject());
                const int lines = 1 + static_cast<int>(std::count(t->text().begin(), t->text().end(), '\n'));
                const std::string where = name + ": " + RelativePath(t->gameObject(), root) + " [" +
                                          std::string(LanguageName(language)) + "] \"" + t->text() + "\" ";
                if (box.x < outer.x - 0.5f || box.y < outer.y - 0.5f ||
                    box.x + box.width > outer.x + outer.width + 0.5f ||
                    box.y + box.height > outer.y + outer.height + 0.5f)
                    failures.push_back(where + "leaves its button");
                for (float scale : scales) {
                    const TextFit fit = TextRaster::Fit(t->text(), t->style(), box.size(), scale);
                    std::string why;
                    if (fit.lines > lines) why = "wraps onto " + std::to_string(fit.lines) + " lines";
                    if (fit.overflows) why += std::string(why.empty() ? "" : ", ") + "overflows its box";
                    if (why.empty()) continue;
                    char at[32];
                    std::snprintf(at, sizeof at, " at scale %.3f", scale);
                    failures.push_back(where + why + at + " (size " + std::to_string(fit.fontSize) + ", " +
                                       std::to_string(int(fit.extent.x + 0.5f)) + " of " +
                                       std::to_string(int(box.width)) + " wide)");
                }
            }
        }
    }
};

TEST_P(ButtonLabelsTest, EveryButtonLabelStaysOnOneLineInsideItsButton) {
    const Language language = GetParam().language;
    const ScreenShape& shape = *GetParam().shape;
    Screen::Set(shape.width, shape.height, shape.dpi);
    Boot().Frames(2);
    UIManager* ui = UIManager::Instance();
    ASSERT_NE(ui, nullptr);
    // The labels are read from the layout and measured in their fonts: no frame needs drawing.
    host_->app().ui()->SetDrawing(false);
    // Enough hints that the skip offer shows its Skip button.
    DataManager::Instance().playerData.TipsNum = 5;
    DataManager::Instance().playerData.curLanguage = static_cast<int32_t>(language);
    EventManager::DispatchEvent(EventName::OnLanguageChange);
    std::vector<std::string> failures;
    int checked = 0;
    for (const std::string& name : Screens()) {
        SCOPED_TRACE(name);
        UIBase* screen = Open(ui, name);
        if (!screen) {
            failures.push_back(name + ": could not be opened");
            continue;
        }
        CheckLabels(name, language, screen->gameObject(), shape.scales, failures);
        ++checked;
        // The result screen's other panel: Return and Retry.
        if (auto* pass = dynamic_cast<UILevelPass*>(screen)) {
            pass->SetData(false);
            host_->Frames(2);
            CheckLabels(name + " (fail)", language, screen->gameObject(), shape.scales, failures);
        }
        ui->CloseUI(name, false);
    }
    EXPECT_EQ(checked, static_cast<int>(Screens().size()));
    std::string report;
    for (const std::string& f : failures) report += "\n  " + f;
    EXPECT_TRUE(failures.empty()) << failures.size() << " button labels on the " << shape.name
                                  << " do not read well:" << report;
}

INSTANTIATE_TEST_SUITE_P(Screens, ButtonLabelsTest, ::testing::ValuesIn(LabelCases()),
                         [](const ::testing::TestParamInfo<LabelCase>& info) {
                             const ScreenShape& s = *info.param.shape;
                             return std::string(LanguageName(info.param.language)) + "_" + s.name + "_" +
                                    std::to_string(s.width) + "x" + std::to_string(s.height);
                         });

// The window's new shape reaches the open screens the next frame: the canvases take the new
// size, the scaling rule follows the new aspect, and the screens are laid out on it.
TEST_F(ScreenTextsTest, AScreenSizeChangeLaysTheOpenScreensOutAgain) {
    Boot().Frames(2);
    UIManager* ui = UIManager::Instance();
    ASSERT_NE(ui, nullptr);
    UIBase* screen = Open(ui, UIName::UINoNetwork);
    ASSERT_NE(screen, nullptr);
    GameObject* panel = screen->gameObject()->Find("BG");
    ASSERT_NE(panel, nullptr);
    UISystem* uis = UISystem::Current();
    ASSERT_NE(uis, nullptr);
    const Rect phone = uis->DesignRect(*screen->gameObject());
    EXPECT_FLOAT_EQ(phone.width, 1080);
    EXPECT_FLOAT_EQ(phone.height, 1920);

    Screen::Set(1536, 2048, 264);  // a tablet: wider, matched by height
    host_->Frames(2);
    GameObject* canvas = host_->Find("PopCanvas");
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->GetComponent<CanvasScaler>()->matchWidthOrHeight, 1);
    const Rect tablet = uis->DesignRect(*screen->gameObject());
    EXPECT_NEAR(tablet.height, 1920, 1);  // by height: the design height fills the screen
    EXPECT_NEAR(tablet.width, 1920 * 1536.f / 2048.f, 1);
    // The pop-up stays centred on the wider screen.
    const Rect bg = uis->DesignRect(*panel);
    EXPECT_NEAR(bg.x + bg.width / 2, tablet.width / 2, 1);

    Screen::Set(720, 1600, 320);  // a narrow phone: matched by width again
    host_->Frames(2);
    EXPECT_EQ(canvas->GetComponent<CanvasScaler>()->matchWidthOrHeight, 0);
    const Rect narrow = uis->DesignRect(*screen->gameObject());
    EXPECT_NEAR(narrow.width, 1080, 1);
    EXPECT_NEAR(narrow.height, 1080 * 1600.f / 720.f, 1);
}

}  // namespace
}  // namespace game
