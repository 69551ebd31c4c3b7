#include "engine/tween/UITweens.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"

namespace eng::Tweens {

namespace {

TweenPtr DeadTween(const std::string& why) {
    Log::Error("Tweens::" + why);
    auto t = std::make_shared<ValueTween<float>>(nullptr, nullptr, nullptr, 0.f, 0.f);
    t->Kill();
    return t;
}

// A value of component c through get and set, bound to c and its object.
template <class T, class C, class Get, class Set>
TweenPtr ComponentTween(const char* what, C* c, T to, float duration, Get get, Set set) {
    if (!c || c->IsDestroyed() || !c->gameObject()) return DeadTween(std::string(what) + ": no component");
    Handle<C> h(c);
    auto t = std::make_shared<ValueTween<T>>(
        c->gameObject(), [h, get]() { return h ? get(*h) : T{}; },
        [h, set](T v) {
            if (h) set(*h, v);
        },
        to, duration);
    t->Bind(c);
    return Start(t, c->gameObject());
}

}  // namespace

TweenPtr Fade(Graphic* graphic, float alpha, float duration) {
    return ComponentTween(
        "Fade", graphic, alpha, duration, [](Graphic& g) { return g.color.a; },
        [](Graphic& g, float v) { g.color.a = v; });
}

TweenPtr Fade(CanvasGroup* group, float alpha, float duration) {
    return ComponentTween(
        "Fade", group, alpha, duration, [](CanvasGroup& g) { return g.alpha; },
        [](CanvasGroup& g, float v) { g.alpha = v; });
}

TweenPtr Color(Graphic* graphic, eng::Color to, float duration) {
    return ComponentTween(
        "Color", graphic, to, duration, [](Graphic& g) { return g.color; },
        [](Graphic& g, eng::Color v) { g.color = v; });
}

TweenPtr FillAmount(Image* image, float amount, float duration) {
    return ComponentTween(
        "FillAmount", image, amount, duration, [](Image& i) { return i.fillAmount; },
        // Overshooting eases must not push the fill out of its range.
        [](Image& i, float v) { i.fillAmount = std::clamp(v, 0.f, 1.f); });
}

TweenPtr Float(GameObject* obj, MaterialPtr material, const std::string& property, float to, float duration) {
    if (!material) return DeadTween("Float('" + property + "'): no material");
    if (!obj) return DeadTween("Float('" + property + "'): no target object");
    return To<float>(
        obj, [material, property] { return material->GetFloat(property); },
        [material, property](float v) { material->SetFloat(property, v); }, to, duration);
}

}  // namespace eng::Tweens
