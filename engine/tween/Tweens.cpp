#include "engine/tween/Tweens.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace eng::Tweens {

namespace {

// A tween that only waits; its OnComplete is the point.
class DelayTween : public Tween {
public:
    DelayTween(GameObject* target, float seconds) : Tween(target, seconds) {}

protected:
    void Apply(float) override {}
};

Scene* SceneOf(GameObject* obj) {
    return obj ? obj->scene() : Scene::Current();
}

// Transform tweens need a live target; without one the tween is returned already dead.
TweenPtr NeedTarget(const char* what, GameObject* obj, const std::function<TweenPtr()>& make) {
    if (obj && !obj->IsDestroyed()) return make();
    Log::Error(std::string("Tweens::") + what + ": no target object");
    auto t = std::make_shared<DelayTween>(nullptr, 0);
    t->Kill();
    return t;
}

template <class T, class Get, class Set>
TweenPtr TransformTween(const char* what, GameObject* obj, T to, float duration, Get get, Set set) {
    return NeedTarget(what, obj, [&] {
        Handle<GameObject> h(obj);
        return To<T>(
            obj, [h, get]() { return h ? get(h->transform()) : T{}; },
            [h, set](T v) {
                if (h) set(h->transform(), v);
            },
            to, duration);
    });
}

}  // namespace

TweenManager& Attach(Scene& scene) {
    return TweenManager::For(scene);
}

TweenPtr Start(TweenPtr t, GameObject* obj) {
    if (!t) {
        Log::Error("Tweens::Start: no tween");
        return t;
    }
    Scene* s = SceneOf(obj);
    if (!s || (obj && obj->IsDestroyed())) {
        Log::Error(obj ? "Tweens: the target is destroyed; the tween does not play"
                       : "Tweens: there is no scene to play the tween in");
        t->Kill();
        return t;
    }
    TweenManager::For(*s).Add(t);
    return t;
}

TweenPtr Scale(GameObject* obj, Vec3 to, float duration) {
    return TransformTween(
        "Scale", obj, to, duration, [](RectTransform& r) { return r.localScale; },
        [](RectTransform& r, Vec3 v) { r.localScale = v; });
}

TweenPtr Move(GameObject* obj, Vec3 world, float duration) {
    return TransformTween(
        "Move", obj, world, duration, [](RectTransform& r) { return r.position(); },
        [](RectTransform& r, Vec3 v) { r.SetPosition(v); });
}

TweenPtr LocalMove(GameObject* obj, Vec3 local, float duration) {
    return TransformTween(
        "LocalMove", obj, local, duration, [](RectTransform& r) { return r.localPosition(); },
        [](RectTransform& r, Vec3 v) { r.SetLocalPosition(v); });
}

TweenPtr LocalMoveX(GameObject* obj, float x, float duration) {
    return TransformTween(
        "LocalMoveX", obj, x, duration, [](RectTransform& r) { return r.localPosition().x; },
        [](RectTransform& r, float v) {
            Vec3 p = r.localPosition();
            r.SetLocalPosition({v, p.y, p.z});
        });
}

TweenPtr LocalMoveY(GameObject* obj, float y, float duration) {
    return TransformTween(
        "LocalMoveY", obj, y, duration, [](RectTransform& r) { return r.localPosition().y; },
        [](RectTransform& r, float v) {
            Vec3 p = r.localPosition();
            r.SetLocalPosition({p.x, v, p.z});
        });
}

TweenPtr LocalMoveZ(GameObject* obj, float z, float duration) {
    return TransformTween(
        "LocalMoveZ", obj, z, duration, [](RectTransform& r) { return r.localPosition().z; },
        [](RectTransform& r, float v) {
            Vec3 p = r.localPosition();
            r.SetLocalPosition({p.x, p.y, v});
        });
}

TweenPtr AnchorPos(GameObject* obj, Vec2 anchored, float duration) {
    return TransformTween(
        "AnchorPos", obj, anchored, duration, [](RectTransform& r) { return r.anchoredPosition; },
        [](RectTransform& r, Vec2 v) { r.anchoredPosition = v; });
}

TweenPtr Rotate(GameObject* obj, float degreesZ, float duration) {
    return TransformTween(
        "Rotate", obj, degreesZ, duration, [](RectTransform& r) { return r.localRotation; },
        [](RectTransform& r, float v) { r.localRotation = v; });
}

TweenPtr Delay(GameObject* obj, float seconds, std::function<void()> fn) {
    auto t = std::make_shared<DelayTween>(obj, seconds);
    t->OnComplete(std::move(fn));
    return Start(t, obj);
}

SequencePtr Sequence(GameObject* obj) {
    auto s = std::make_shared<eng::Sequence>(obj);
    Start(s, obj);
    return s;
}

int Kill(GameObject* obj, bool complete) {
    if (!obj || !obj->scene()) return 0;
    return TweenManager::For(*obj->scene()).Kill(obj, complete);
}

}  // namespace eng::Tweens
