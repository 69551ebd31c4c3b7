// Every screen under Prefabs/UI, whatever is there, in each of the eleven languages, opened as the
// game opens it: every active text must fit its rectangle (best fit applied) and every character
// must have a glyph in a font. Then a change of the screen's size lays the open screens out again.
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "ShellGame.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Screen.h"
#include "engine/render/Utf8.h"
#include "engine/resources/Resources.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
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
