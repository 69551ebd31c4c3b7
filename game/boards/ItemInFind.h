#pragma once
// One hidden item of a board. A tap pops its ring; an item not found yet then flies, trailing
// sparks, into its slot of the strip, and the board counts it when it lands. Back in its place a
// found item stays dimmed under a tick that fades in ("imgFoundMark"), so the picture shows what
// is done; tapped again it only pops.
#include <functional>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/Game.h"

namespace game {

class ItemNeedFound;

class ItemInFind : public Component {
public:
    Handle<Button> btnSelf;
    Handle<Image> imgSelf;
    Handle<Image> imgIcon;       // child "imgIcon": invisible until the item flies
    Handle<Image> imgCircle;     // child "imgIcon/imgCircle": the ring
    Handle<Animator> aniCircle;  // the ring's animator, when it has one
    Handle<ItemNeedFound> targetPos;
    std::function<void(bool)> MoveComplete;
    Vec3 initPos;
    Vec3 initScale{1, 1, 1};
    Handle<GameObject> trsParent;
    bool isFinish = false;
    Handle<GameObject> trsTailing;

    void SetTarget(ItemNeedFound* target, std::function<void(bool)> moveCallback);
    // Back in place after a flight or a pop: interactive, icon hidden, then the level and the HUD
    // take input again.
    void InitSelf();
    // The item's tap (its button's click).
    void OnClick();

    static constexpr float kPopSeconds = 0.3f;
    static constexpr float kFlightSeconds = 1.0f;
    static constexpr float kMarkSeconds = 0.4f;
    // A found item's tint, and its tick's size against the item's shorter side.
    static constexpr Color kFoundTint{0.55f, 0.55f, 0.55f, 0.7f};
    static constexpr float kMarkShare = 0.6f;

protected:
    void Awake() override;
    void Start() override;

private:
    void Fly();
    void Trail(bool on);
    void MarkFound();

    // Restored with the position: a flight leaves the item upright at scale 1.
    Vec3 initItemScale_{1, 1, 1};
    float initRotation_ = 0;
    int initSibling_ = 0;
    Handle<GameObject> foundMark_;
};

}  // namespace game
