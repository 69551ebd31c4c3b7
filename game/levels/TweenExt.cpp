#include "game/levels/TweenExt.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"

namespace game {

TweenPtr TweenExt::DoDelay(GameObject* obj, float seconds) {
    const float z = obj && !obj->IsDestroyed() ? obj->transform().localPosition().z : 0.f;
    return Tweens::LocalMoveZ(obj, z, 0)->SetDelay(seconds);
}

}  // namespace game
