#pragma once
// The settings pop-up: music, sound and vibration switches, the language dropdown, the hint count
// and a way to the feedback screen. The switches change the record and the audio at once; the
// record reaches its file when the screen is closed. While open, the dropdown has exactly one
// Change listener (added on opening, removed on closing), so opening is never a language change.
#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/Game.h"
#include "game/shell/UIBase.h"

namespace game {

class UISetting : public UIBase {
public:
    Handle<Text> txtTitle;                      // "BG/txtTitle"
    Handle<Button> btnClose;                    // "BG/btnClose"
    Handle<Text> txtBrainPower;                 // "BG/bgBrainPower/txtBrainPower"
    Handle<Toggle> toggleMusic;                 // "BG/toggleMusic"
    Handle<Toggle> toggleSound;                 // "BG/toggleSound"
    Handle<Toggle> toggleVibration;             // "BG/toggleVibration"
    Handle<Dropdown> dropdownLanguage;          // "BG/dropdownLanguage"
    Handle<Button> btnFeedback;                 // "BG/btnFeedback"
    Handle<Text> txtFeedback;                   // "BG/btnFeedback/txtFeedback"
    std::vector<std::string> list_tempOptions;  // the language names, in option order

    // The eleven language names, option i naming Language value i.
    void AddOptions();
    // Options afresh, the current language shown and chosen (quietly), then the Change listener.
    void UpdateDropDownItem();
    // Texts in the current language: the options, the caption, the title and the feedback label.
    void OnLanguageChange();
    // The dropdown's choice: the new language, its event, and every listening screen refreshed.
    void Change(int index);

    void OnCreateUI() override;
    void OnOpenUI() override;
    void OnCloseUI() override;

protected:
    void Start() override;  // wires the buttons and switches, listens for language changes
    void OnDestroy() override;

private:
    void OnSound(bool on);
    void OnMusic(bool on);
    void OnVibration(bool on);
    int changeListener_ = 0;
    bool listening_ = false;
};

}  // namespace game
