#pragma once
// The toast: a short message on a dark strip in the middle of the screen that drifts up, stays,
// fades out and hides itself. One instance, reused; a new message replaces the one on show.
#include <string>

#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/Game.h"
#include "game/shell/UIBase.h"

namespace game {

class UITips : public UIBase {
public:
    Handle<Text> txtTips;  // "tipBg/txtTips"
    Handle<Image> bg;      // "tipBg"
    TweenPtr MoveY, Fadeself, FadeTxt;
    float stayTime = 1;

    void SetTips(const std::string& tips, float stayTime);

protected:
    void Awake() override;  // binds its widgets only: no Content, no canvas group
    void Start() override;
    void OnDisable() override;

private:
    void ResetLook();
};

}  // namespace game
