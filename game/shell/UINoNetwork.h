#pragma once
// A pop-up that holds an action until the device has a network again. Try again runs the held
// action once the network is back, or shows the screen again (its open transition replays).
#include <functional>

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/Game.h"
#include "game/shell/UIBase.h"

namespace game {

class UINoNetwork : public UIBase {
public:
    Handle<Text> txtTitle;       // "BG/txtTitle"
    Handle<Text> txtTips;        // "BG/txtTips"
    Handle<Button> btnTryAgain;  // "BG/btnTryAgain"
    Handle<Text> txtTryAgain;    // "BG/btnTryAgain/txtTryAgain"
    std::function<void()> callBack;

    void SetCallback(std::function<void()> callback);
    void OnCreateUI() override;  // binds the widgets
    void OnOpenUI() override;    // texts in the current language
    void TryAgain();

protected:
    void Start() override;  // wires the retry button

private:
    int requests_ = 0;  // callbacks stored so far: tells whether a run asked for the screen again
};

}  // namespace game
