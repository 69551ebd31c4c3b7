#pragma once
// Waiting bound to an object: screens attach their continuation to the returned tween's
// completion, and the wait dies with the object (no completion once it is destroyed).
#include "engine/tween/Tween.h"
#include "game/Game.h"

namespace game {

struct TweenExt {
    // A tween of obj's local z to where it is, with no duration, starting after seconds: it moves
    // nothing and completes after the delay. A null obj gives a dead tween (logged).
    static TweenPtr DoDelay(GameObject* obj, float seconds);
};

}  // namespace game
