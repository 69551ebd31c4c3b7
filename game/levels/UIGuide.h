#pragma once
// The first-level tutorial, in three steps with the board: (1) a hand shows the pinch while the
// board zooms its picture in and out; (2) the spotlight closes onto the first slot of the strip,
// "find this item", until the player presses the button; (3) the spotlight and the hand point at
// that item on the picture, and tapping it ends the tutorial for good (the board then destroys
// this screen and saves the record). Prefab fields name the widgets by object path.
#include <functional>

#include "engine/resources/Material.h"
#include "engine/resources/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/Game.h"
#include "game/levels/Guide.h"
#include "game/shell/UIBase.h"
#include "game/shell/UniversalButton.h"

namespace game {

class UIGuide : public UIBase {
public:
    Handle<Image> imgMask;
    Handle<Image> imgBgTips1;
    Handle<Text> txtTips1;
    Handle<Image> imgBgTips2;
    Handle<Text> txtTips2;
    Handle<GameObject> trsStep1Pos;
    Handle<GameObject> trsHand;
    Handle<Image> imgHand;
    Handle<UniversalButton> btnStep2;
    Handle<Guide> guide;
    SpritePtr hand1, hand2;  // "Atlas/Guide/hand1" (up) and "hand2" (pressing)
    MaterialPtr material1;   // this screen's own copy of "Materials/GuideMask"
    std::function<void()> stepTwoCallback;

    static constexpr float kOpenRadius = 2000;
    static constexpr float kSlotRadius = 70;
    static constexpr float kRadiusPerScale = 80;
    static constexpr float kCloseSeconds = 0.5f;
    static constexpr float kSettleSeconds = 0.1f;
    static constexpr float kFlipSeconds = 1;

    void GuideStepOne();
    void GuideStepTwo(Image* target, std::function<void()> callback);
    void GuideStepThree(Image* target);
    void HandAni();

    void OnCreateUI() override;
    void OnOpenUI() override;
    void Load(const Fields& f) override;
    void RemapRefs(const CloneMap& map) override;

private:
    void FlipHand(int flip);
    void EndStepTwo();
    void ShowHand(const SpritePtr& sprite);
};

}  // namespace game
