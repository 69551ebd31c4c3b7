/*
 * Shows the settings held in the in-memory player record and writes each change straight back to
 * it. Opening rebuilds the dropdown, sets the switches and fills the texts; from then on the
 * widget callbacks wired in Start and UpdateDropDownItem lead to the handlers here. Sound and
 * music go to the record and then to the AudioManager, vibration to the record alone, and a
 * language choice to the record and then out as an event, which this screen also hears. The close
 * button triggers the save.
 */
#include "game/store/UISetting.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/audio/AudioManager.h"
#include "game/sdk/SDKCustomEventName.h"
#include "game/sdk/TalvikApp.h"
#include "game/shell/EventManager.h"
#include "game/shell/EventName.h"
#include "game/shell/UIManager.h"
#include "game/shell/UIName.h"
#include "game/state/DataManager.h"
#include "game/tables/Language.h"
#include "game/util/Tool.h"

namespace game {

namespace {

// Option i of the dropdown is Language value i; its name is this row of the language table.
constexpr double kOptionRows[] = {21, 23, 22, 25, 27, 24, 28, 29, 30, 31, 32};
// Eleven rows give valid option indexes 0 to 10, which Change checks against. A new language needs
// its row at the position of its Language value, since the index itself is stored as curLanguage.
constexpr int kOptionCount = static_cast<int>(std::size(kOptionRows));

}  // namespace

void UISetting::OnCreateUI() {
    txtTitle = Bind<Text>("BG/txtTitle", "text");
    btnClose = Bind<Button>("BG/btnClose", "button");
    txtBrainPower = Bind<Text>("BG/bgBrainPower/txtBrainPower", "text");
    toggleMusic = Bind<Toggle>("BG/toggleMusic", "toggle");
    toggleSound = Bind<Toggle>("BG/toggleSound", "toggle");
    toggleVibration = Bind<Toggle>("BG/toggleVibration", "toggle");
    dropdownLanguage = Bind<Dropdown>("BG/dropdownLanguage", "dropdown");
    btnFeedback = Bind<Button>("BG/btnFeedback", "button");
    txtFeedback = Bind<Text>("BG/btnFeedback/txtFeedback", "text");
    UIBase::OnCreateUI();
}

void UISetting::OnOpenUI() {
    // The options must exist first: OnLanguageChange at the end only rewrites the texts of options
    // already in the dropdown.
    UpdateDropDownItem();
    const PlayerData& pd = DataManager::Instance().playerData;
    if (txtBrainPower) txtBrainPower->SetText(Tool::NumberText(pd.TipsNum));
    // Showing the record is not a change of it: no switch handler runs here.
    if (toggleSound) toggleSound->SetIsOnWithoutNotify(pd.soundVolum > 0);
    // The record keeps volumes, not switch states: the handlers store 0.5 or 0 for sound and 1 or
    // 0 for music, so anything above 0 shows as on.
    if (toggleMusic) toggleMusic->SetIsOnWithoutNotify(pd.musicVolum > 0);
    if (toggleVibration) toggleVibration->SetIsOnWithoutNotify(pd.isVibrate);
    OnLanguageChange();
}

void UISetting::OnCloseUI() {
    if (dropdownLanguage && changeListener_) dropdownLanguage->onValueChanged.RemoveListener(changeListener_);
    // 0 means no listener is held, so a second close or the next opening does not remove a stale
    // id.
    changeListener_ = 0;
}

void UISetting::AddOptions() {
    // The list is rebuilt on each opening and language change; without the clear, a second call
    // would leave 22 names for 11 options.
    list_tempOptions.clear();
    for (double row : kOptionRows) list_tempOptions.push_back(Tool::GetLanguageStr(row));
}

void UISetting::UpdateDropDownItem() {
    Dropdown* d = dropdownLanguage.get();
    if (!d) return;
    d->ClearOptions();
    AddOptions();
    d->AddOptions(list_tempOptions);
    // Set quietly because a listener left from an earlier opening may still be attached here, and
    // a notification would run Change.
    d->SetValueWithoutNotify(DataManager::Instance().playerData.curLanguage);
    d->RefreshShownValue();
    // One listener while open, whatever happened before.
    if (changeListener_) d->onValueChanged.RemoveListener(changeListener_);
    // The callback holds a handle and tests it, so a choice reported after the screen is gone does
    // nothing.
    Handle<UISetting> self(this);
    changeListener_ = d->onValueChanged.AddListener([self](int index) {
        if (self) self->Change(index);
    });
}

void UISetting::OnLanguageChange() {
    if (!gameObject()) return;
    AddOptions();
    if (Dropdown* d = dropdownLanguage.get()) {
        // Works on a copy of the options and replaces only their texts, so whatever else an option
        // carries is kept. The loop stops at the shorter of the two lists.
        std::vector<Dropdown::OptionData> options = d->options();
        for (size_t i = 0; i < options.size() && i < list_tempOptions.size(); ++i)
            options[i].text = list_tempOptions[i];
        // The selection is kept across the replacement and put back without notifying. Change
        // calls this method, so a notification here could lead back into Change.
        const int value = d->value();
        d->SetOptions(std::move(options));
        d->SetValueWithoutNotify(value);
        d->RefreshShownValue();
    }
    if (txtTitle) txtTitle->SetText(Tool::GetLanguageStr(6));
    if (txtFeedback) txtFeedback->SetText(Tool::GetLanguageStr(33));
}

void UISetting::Change(int index) {
    // Refused before anything is written: index 10 passes, while 11 or -1 leaves the record as it
    // was and sends no event. The cast to Language below relies on this range.
    if (index < 0 || index >= kOptionCount) {
        Log::Error("UISetting::Change: option " + std::to_string(index) + " is not a language");
        return;
    }
    OnLanguageChange();
    // Stored before the event goes out, so handlers that read the record find the new language.
    DataManager::Instance().playerData.curLanguage = index;
    TalvikApp::CustomEvent(SDKCustomEventName::Language,
                           std::string(LanguageName(static_cast<Language>(index))));
    EventManager::DispatchEvent(EventName::OnLanguageChange);
}

void UISetting::OnSound(bool on) {
    const float volume = on ? 0.5f : 0.f;
    // The record is written before the audio lookup, so the choice is kept even when there is no
    // AudioManager to apply it.
    DataManager::Instance().playerData.soundVolum = volume;
    AudioManager* audio = AudioManager::Instance();
    if (!audio) {
        Log::Error("UISetting: no AudioManager; the sound switch only reaches the record");
        return;
    }
    audio->SoundVolume = volume;
    if (on)
        audio->OpenAllAudio();
    else
        audio->CloseAllAudio();
}

void UISetting::OnMusic(bool on) {
    const float volume = on ? 1.f : 0.f;
    DataManager::Instance().playerData.musicVolum = volume;
    AudioManager* audio = AudioManager::Instance();
    if (!audio) {
        Log::Error("UISetting: no AudioManager; the music switch only reaches the record");
        return;
    }
    audio->BgMusicVolume = volume;
    if (on)
        audio->PlayBGM();
    else
        audio->StopBGM();
}

void UISetting::OnVibration(bool on) {
    DataManager::Instance().playerData.isVibrate = on;
}

void UISetting::Start() {
    Handle<UISetting> self(this);
    if (btnClose)
        btnClose->onClick.AddListener([self] {
            // The switch and language handlers change only memory; this callback is where the
            // screen asks for the record to be saved.
            if (self) self->DoCloseUI([] { UIManager::SavePlayerData(); });
        });
    // Takes the handler as a member pointer, so the three switches share one null check and one
    // lifetime check.
    auto wire = [self](const Handle<Toggle>& t, void (UISetting::*fn)(bool)) {
        if (t)
            t->onValueChanged.AddListener([self, fn](bool on) {
                if (self) (self.get()->*fn)(on);
            });
    };
    wire(toggleSound, &UISetting::OnSound);
    wire(toggleMusic, &UISetting::OnMusic);
    wire(toggleVibration, &UISetting::OnVibration);
    if (btnFeedback)
        btnFeedback->onClick.AddListener([] {
            if (UIManager* ui = UIManager::Instance()) ui->OpenUI(UIName::UIFeedback, true);
        });
    EventManager::AddEvent(EventName::OnLanguageChange, this, &UISetting::OnLanguageChange);
    listening_ = true;
}

void UISetting::OnDestroy() {
    // Set at the end of Start, so a screen destroyed before Start ran does not remove a
    // subscription it never made.
    if (listening_) {
        EventManager::RemoveEvent(EventName::OnLanguageChange, this, &UISetting::OnLanguageChange);
        listening_ = false;
    }
    UIBase::OnDestroy();
}

}  // namespace game
