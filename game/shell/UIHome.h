#pragma once
// The title screen: the game's logo, a settings button and the start button. It sits in the main
// scene from the start and enters the screen table by itself when it first becomes active. Start
// closes it and leads to the stage list, or straight into the level of a stored record that never
// played (isFirstLogin still set). Its activation replaces the base's: no open transition, only
// the texts are refreshed, so a language changed while it was hidden shows on its return.
//
// The cloud button (and the input-script step "sign-in") starts the SDK sign-in that leads into the
// controller's sign-in chain; nothing starts it by itself, and without server settings it only
// says so in the log. The first SDK success of a run is taken up; later ones change nothing.
//
// Widgets: "Bg/btnSetting", "Bg/btnCloud" with its tick "Bg/btnCloud/imgDone" (shown once the
// record is mirrored), "Bg/txtLogo", "Bg/txtVersion", "Bg/btnStart" and the text on it.
#include <memory>
#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/Game.h"
#include "game/shell/UIBase.h"

namespace game {

class OnLoginListener;

class UIHome : public UIBase {
public:
    Handle<Button> btnSetting;
    Handle<Button> btnCloud;
    Handle<Image> imgCloudDone;
    Handle<Text> txtLogo;
    Handle<Text> txtVersion;
    Handle<Button> btnStart;
    Handle<Text> txtStart;
    bool isLogined = false;

    void OnCreateUI() override;
    void OnOpenUI() override;
    void OnLanguageChange();

    // Sign-in: the SDK's guest or account sign-in by the "guest" preference (default 1, guest).
    void SdkLogin();
    // The input-script step "sign-in" (the program's boot turns it on, its teardown off).
    static void SetScriptStep(bool on);
    // The SDK's user id and proof of the account, on the main thread: the record's account name
    // and password (the proof; the id itself from an SDK that gives no proof), then Login.
    void InitLogin(const std::string& uid, const std::string& proof = {});
    void Login();

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDestroy() override;

private:
    void OnIsOrganic();
    void StartPlaying();
    bool listening_ = false;
    std::shared_ptr<OnLoginListener> loginListener_;
};

}  // namespace game
