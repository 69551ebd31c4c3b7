#pragma once
// A tween of one value through a getter and a setter (float, Vec2, Vec3 or Color).
#include <functional>
#include <utility>

#include "engine/core/Math.h"
#include "engine/tween/Tween.h"

namespace eng {

inline float TweenLerp(float a, float b, float t) {
    return a + (b - a) * t;
}
inline Vec2 TweenLerp(Vec2 a, Vec2 b, float t) {
    return Vec2::Lerp(a, b, t);
}
inline Vec3 TweenLerp(Vec3 a, Vec3 b, float t) {
    return Vec3::Lerp(a, b, t);
}
inline Color TweenLerp(Color a, Color b, float t) {
    return Color::Lerp(a, b, t);
}

template <class T>
class ValueTween : public Tween {
public:
    ValueTween(GameObject* target, std::function<T()> getter, std::function<void(T)> setter, T to,
               float duration)
        : Tween(target, duration),
          getter_(std::move(getter)),
          setter_(std::move(setter)),
          from_(to),
          to_(to) {}
    // Also dies with this component (the graphic a fade drives, say).
    void Bind(Component* c) { BindComponent(c); }
    T startValue() const { return from_; }
    T endValue() const { return to_; }

    void ReleaseCallbacks() override {
        Tween::ReleaseCallbacks();
        getter_ = nullptr;
        setter_ = nullptr;
    }

protected:
    void Begin() override {
        if (getter_) from_ = getter_();
    }
    void Apply(float t) override {
        if (setter_) setter_(TweenLerp(from_, to_, t));
    }

private:
    std::function<T()> getter_;
    std::function<void(T)> setter_;
    T from_, to_;
};

}  // namespace eng
