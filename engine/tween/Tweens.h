#pragma once
// The tween factory the game calls: each returns a playing tween of the target's scene
// (Scene::Current() for a null target), to chain settings on:
//
//   Tweens::Scale(obj, {1.2f, 1.2f, 1}, 0.3f)->SetEase(Ease::OutBack)->OnComplete([] { ... });
//   Tweens::Sequence(obj)->Append(Tweens::LocalMoveY(obj, 40, 0.2f))->AppendInterval(0.5f)
//       ->AppendCallback([] { ... });
//
// A null target (or one outside any scene) gives a killed tween, logged, so chains never crash.
#include <functional>
#include <type_traits>

#include "engine/core/Math.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/ValueTween.h"

namespace eng {

class Scene;
class GameObject;

namespace Tweens {

// The scene's manager (made on first use either way).
TweenManager& Attach(Scene& scene);

TweenPtr Scale(GameObject* obj, Vec3 to, float duration);
TweenPtr Move(GameObject* obj, Vec3 world, float duration);  // the pivot's world position
TweenPtr LocalMove(GameObject* obj, Vec3 local, float duration);
TweenPtr LocalMoveX(GameObject* obj, float x, float duration);
TweenPtr LocalMoveY(GameObject* obj, float y, float duration);
TweenPtr LocalMoveZ(GameObject* obj, float z, float duration);
TweenPtr AnchorPos(GameObject* obj, Vec2 anchored, float duration);
TweenPtr Rotate(GameObject* obj, float degreesZ, float duration);  // local z rotation
// Calls fn after the given seconds (unless obj goes first; a null obj binds to nothing).
TweenPtr Delay(GameObject* obj, float seconds, std::function<void()> fn);
SequencePtr Sequence(GameObject* obj = nullptr);
// Kills every tween bound to obj; returns how many.
int Kill(GameObject* obj, bool complete = false);

// Starts a tween made elsewhere (a custom Tween subclass) in the scene of its target.
TweenPtr Start(TweenPtr t, GameObject* obj);

// Any float, Vec2, Vec3 or Color through a getter and a setter; obj may be null (bound to nothing).
template <class T>
TweenPtr To(GameObject* obj, std::type_identity_t<std::function<T()>> getter,
            std::type_identity_t<std::function<void(T)>> setter, T to, float duration) {
    auto t = std::make_shared<ValueTween<T>>(obj, std::move(getter), std::move(setter), to, duration);
    return Start(t, obj);
}

}  // namespace Tweens
}  // namespace eng
