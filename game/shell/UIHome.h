#pragma once
// The title screen: the game's logo, a settings button and the start button. It sits in the main
// scene from the start and enters the screen table by itself when it first becomes active. Start
// closes it and leads to the stage list, or straight into the level of a stored record that never
// played (isFirstLogin still set). Its activation replaces the base's: no open transition, only
// the texts are refreshed, so a language changed while it was hidden shows on its return.
//
// Widgets: "Bg/btnSetting", "Bg/txtLogo", "Bg/txtVersion", "Bg/btnStart" and the text on it.
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/Game.h"
#include "game/shell/UIBase.h"

namespace game {

class UIHome : public UIBase {
public:
    Handle<Button> btnSetting;
    Handle<Text> txtLogo;
    Handle<Text> txtVersion;
    Handle<Button> btnStart;
    Handle<Text> txtStart;
    bool isLogined = false;

    void OnCreateUI() override;
    void OnOpenUI() override;
    void OnLanguageChange();

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDestroy() override;

private:
    void OnIsOrganic();
    void StartPlaying();
    bool listening_ = false;
};

}  // namespace game
