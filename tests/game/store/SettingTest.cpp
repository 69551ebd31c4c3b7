// The settings screen: switches shown from the record, each switch driving the record and the
// audio at once and reaching the file on close, vibration off keeping a wrong tap still, and each
// of the eleven languages chosen through the dropdown: every open screen follows, the event names
// the language, and the choice survives a restart. Opening is never a language change.
#include <vector>

#include "MetaGame.h"
#include "engine/audio/AudioSource.h"
#include "engine/platform/Vibration.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UISystem.h"
#include "game/audio/AudioManager.h"
#include "game/levels/UIMain.h"
#include "game/levels/UIStageList.h"
#include "game/tables/Language.h"

namespace game {
namespace {

// The language table's row naming each Language value, in option order.
constexpr double kNameRows[] = {21, 23, 22, 25, 27, 24, 28, 29, 30, 31, 32};

class SettingTest : public MetaGame {
protected:
    bool IsOn(const std::string& toggle) { return At<Toggle>("UISetting/BG/" + toggle)->isOn(); }
    int LanguageEvents() const {
        int n = 0;
        for (const auto& c : bridge_->calls())
            n += c.method == "Event" && c.args.size() == 3 && c.args[1].String() == "Language";
        return n;
    }
    AudioManager& Audio() { return *AudioManager::Instance(); }
    // The effects channel (channel 1) is on: active and audible.
    bool EffectsOpen() {
        Handle<AudioSource>& fx = Audio().allAudioSource.at(1);
        return fx && fx->gameObject()->activeSelf() && fx->volume() > 0;
    }
    // Picks option i as a player does: the caption opens the list, a tap on the row chooses it.
    void Choose(int option) {
        ASSERT_TRUE(Press("UISetting/BG/dropdownLanguage"));
        ASSERT_TRUE(At<Dropdown>("UISetting/BG/dropdownLanguage")->IsExpanded());
        // The list's first child is its hidden row template; the options follow it.
        GameObject* list = At<Dropdown>("UISetting/BG/dropdownLanguage")->list();
        GameObject* row = list ? list->Find("Content")->GetChild(option + 1) : nullptr;
        ASSERT_NE(row, nullptr);
        const Rect r = host_->app().ui()->DesignRect(*row);
        ASSERT_TRUE(host_->Run("tap " + std::to_string(r.x + r.width / 2) + " " +
                               std::to_string(r.y + r.height / 2)));
        host_->Frames(2);
        EXPECT_FALSE(At<Dropdown>("UISetting/BG/dropdownLanguage")->IsExpanded());
    }
};

TEST_F(SettingTest, OpeningShowsTheRecordAndIsNoLanguageChange) {
    PlayerData pd = Returning();
    pd.soundVolum = 0.5f;
    pd.musicVolum = 0;
    pd.isVibrate = false;
    pd.TipsNum = 7;
    pd.curLanguage = static_cast<int>(Language::DE);
    BootHome(pd);
    ASSERT_TRUE(Press("UIHome/Bg/btnSetting"));
    host_->Wait(0.5);
    ASSERT_TRUE(ui().GetUIActive(UIName::UISetting));
    EXPECT_TRUE(IsOn("toggleSound"));
    EXPECT_FALSE(IsOn("toggleMusic"));
    EXPECT_FALSE(IsOn("toggleVibration"));
    EXPECT_EQ(TextAt("UISetting/BG/bgBrainPower/txtBrainPower"), "7");
    EXPECT_EQ(TextAt("UISetting/BG/dropdownLanguage/Label"), "Deutsche");
    EXPECT_EQ(TextAt("UISetting/BG/txtTitle"), Tool::GetLanguageStr(6));
    // Showing the switches changed nothing.
    EXPECT_EQ(record().soundVolum, 0.5f);
    EXPECT_EQ(record().musicVolum, 0.f);

    // Closed and opened again: still one listener, so one choice is one event.
    ASSERT_TRUE(Press("UISetting/BG/btnClose"));
    host_->Wait(0.5);
    ASSERT_TRUE(Press("UIHome/Bg/btnSetting"));
    host_->Wait(0.5);
    EXPECT_EQ(LanguageEvents(), 0);
    Dropdown* d = At<Dropdown>("UISetting/BG/dropdownLanguage");
    EXPECT_EQ(d->onValueChanged.listenerCount(), 1);

    // The open list: eleven rows, each name drawn whole in its own script, the chosen one marked.
    ASSERT_TRUE(Press("UISetting/BG/dropdownLanguage"));
    ASSERT_TRUE(d->IsExpanded());
    GameObject* content = d->list()->Find("Content");
    ASSERT_EQ(content->childCount(), 12);  // the hidden template and the options
    for (int i = 0; i < 11; ++i) {
        GameObject* row = content->GetChild(i + 1);
        Text* name = row->GetComponentInChildren<Text>();
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(name->text(), Tool::GetLanguageStr(kNameRows[i]));
        const TextFit fit = name->Fit();
        EXPECT_TRUE(fit.missingGlyphs.empty()) << name->text();
        EXPECT_FALSE(fit.overflows) << name->text();
        EXPECT_EQ(row->GetComponent<Toggle>()->isOn(), i == static_cast<int>(Language::DE)) << i;
    }
    d->Hide();
    host_->Frames(2);
    Choose(static_cast<int>(Language::EN));
    EXPECT_EQ(LanguageEvents(), 1);
    EXPECT_TRUE(SentEvent("CUSTOM", "Language", "EN"));
    EXPECT_EQ(record().curLanguage, 1);
    EXPECT_EQ(TextAt("UISetting/BG/txtTitle"), "SETTINGS");
}

TEST_F(SettingTest, SwitchesDriveTheRecordAndTheAudioAndReachTheFileOnClose) {
    PlayerData pd = Returning();
    pd.soundVolum = 0.3f;  // from an older version: switching gives the game's own 0.5
    BootHome(pd);
    Open(UIName::UISetting);
    ASSERT_TRUE(IsOn("toggleSound"));
    ASSERT_TRUE(Audio().bgAudioSource && Audio().bgAudioSource->isPlaying());

    ASSERT_TRUE(Press("UISetting/BG/toggleSound"));
    EXPECT_EQ(record().soundVolum, 0.f);
    EXPECT_EQ(Audio().SoundVolume, 0.f);
    EXPECT_FALSE(EffectsOpen());
    ASSERT_TRUE(Press("UISetting/BG/toggleSound"));
    EXPECT_EQ(record().soundVolum, 0.5f);
    EXPECT_EQ(Audio().SoundVolume, 0.5f);
    EXPECT_TRUE(EffectsOpen());

    ASSERT_TRUE(Press("UISetting/BG/toggleMusic"));
    EXPECT_EQ(record().musicVolum, 0.f);
    EXPECT_EQ(Audio().BgMusicVolume, 0.f);
    EXPECT_FALSE(Audio().bgAudioSource->isPlaying());

    ASSERT_TRUE(Press("UISetting/BG/toggleVibration"));
    EXPECT_FALSE(record().isVibrate);

    // Nothing reaches the file until the screen closes.
    EXPECT_EQ(Stored()->musicVolum, 1.f);
    ASSERT_TRUE(Press("UISetting/BG/btnClose"));
    host_->Wait(0.5);
    EXPECT_FALSE(ui().GetUIActive(UIName::UISetting));
    auto stored = Stored();
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->soundVolum, 0.5f);
    EXPECT_EQ(stored->musicVolum, 0.f);
    EXPECT_FALSE(stored->isVibrate);

    // The music comes back with its switch.
    Open(UIName::UISetting);
    EXPECT_FALSE(IsOn("toggleMusic"));
    ASSERT_TRUE(Press("UISetting/BG/toggleMusic"));
    EXPECT_EQ(record().musicVolum, 1.f);
    EXPECT_EQ(Audio().BgMusicVolume, 1.f);
    EXPECT_TRUE(Audio().bgAudioSource->isPlaying());
}

TEST_F(SettingTest, VibrationOffKeepsAWrongTapStill) {
    BootInLevel();
    struct Case {
        bool on;
        int vibrations;
    };
    for (const Case c : {Case{false, 0}, Case{true, 1}}) {
        SCOPED_TRACE(c.on);
        Open(UIName::UISetting);
        if (IsOn("toggleVibration") != c.on) {
            ASSERT_TRUE(Press("UISetting/BG/toggleVibration"));
        }
        ASSERT_TRUE(Press("UISetting/BG/btnClose"));
        host_->Wait(0.5);
        const int before = eng::Vibration::count();
        ASSERT_TRUE(host_->Run("tap 540 850"));  // bare picture of the fixture board
        host_->Wait(1.2);
        EXPECT_EQ(eng::Vibration::count() - before, c.vibrations);
    }
}

// Each language chosen in the settings over the HUD, the stage list and the home screen.
class SettingLanguageTest : public SettingTest, public ::testing::WithParamInterface<int> {};

TEST_P(SettingLanguageTest, ReachesEveryOpenScreenAndSurvivesARestart) {
    const int option = GetParam();
    const auto language = static_cast<Language>(option);
    PlayerData pd = Returning();
    pd.curLanguage = option == 1 ? 0 : 1;  // start elsewhere, so the choice is a change
    BootHome(pd);
    ui().curLevel = 1;
    ui().OpenUI(UIName::UIMain, false);
    ui().OpenLevel(1);
    Open(UIName::UIStageList);
    Open(UIName::UIHome);
    ASSERT_TRUE(Press("UIHome/Bg/btnSetting"));
    host_->Wait(0.5);
    bridge_->Clear();

    Choose(option);
    EXPECT_EQ(record().curLanguage, option);
    EXPECT_TRUE(SentEvent("CUSTOM", "Language", std::string(LanguageName(language))));
    // Every open screen, in the new language.
    EXPECT_EQ(TextAt("UISetting/BG/txtTitle"), Tool::GetLanguageStr(6));
    EXPECT_EQ(TextAt("UISetting/BG/btnFeedback/txtFeedback"), Tool::GetLanguageStr(33));
    EXPECT_EQ(TextAt("UISetting/BG/dropdownLanguage/Label"), Tool::GetLanguageStr(kNameRows[option]));
    EXPECT_EQ(TextAt("UIHome/Bg/btnStart/Text"), Tool::GetLanguageStr(5));
    EXPECT_EQ(TextAt("UIStageList/Bg/Top/txtLevel"), Tool::GetLanguageStr(7));
    auto* hud = dynamic_cast<UIMain*>(ui().uis.at(UIName::UIMain).get());
    ASSERT_NE(hud, nullptr);
    EXPECT_EQ(hud->txtLevel->text(), Tool::GetLanguageStr(7) + Tool::NumberText(ui().curLevel));
    auto* list = dynamic_cast<UIStageList*>(ui().uis.at(UIName::UIStageList).get());
    ASSERT_NE(list, nullptr);
    ASSERT_FALSE(list->txtLevels.empty());
    EXPECT_EQ(list->txtLevels[0]->text(), Tool::GetLanguageStr(7) + " 1");

    ASSERT_TRUE(Press("UISetting/BG/btnClose"));
    host_->Wait(0.5);
    const std::string start = Tool::GetLanguageStr(5);
    host_.reset();
    Boot().Frames(2);
    EXPECT_EQ(record().curLanguage, option);
    EXPECT_EQ(TextAt("UIHome/Bg/btnStart/Text"), start);
}

INSTANTIATE_TEST_SUITE_P(EveryLanguage, SettingLanguageTest, ::testing::Range(0, 11),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::string(LanguageName(static_cast<Language>(info.param)));
                         });

}  // namespace
}  // namespace game
