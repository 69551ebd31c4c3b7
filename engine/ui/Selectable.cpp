#include "engine/ui/Selectable.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace eng {

void Selectable::SetInteractable(bool on) {
    if (interactable_ == on) return;
    interactable_ = on;
    RefreshState();
}

bool Selectable::IsInteractable() const {
    return interactable_ && (!gameObject() || CanvasGroup::GroupsAllowInteraction(*gameObject()));
}

void Selectable::SetTargetGraphic(Graphic* g) {
    if (targetGraphic_.get() == g) return;
    // Give the old graphic its own colour back.
    if (Graphic* old = targetGraphic_.get(); old && tinted_ && old->color == applied_)
        old->color = baseColor_;
    targetGraphic_ = g;
    tinted_ = false;
    TakeBaseColor();
    RefreshState();
}

Selectable::State Selectable::currentState() const {
    if (!IsInteractable()) return State::Disabled;
    if (pointerDown_ && pointerInside_) return State::Pressed;
    if (pointerInside_) return State::Highlighted;
    return State::Normal;
}

void Selectable::TakeBaseColor() {
    Graphic* g = targetGraphic_.get();
    if (!g) return;
    // Someone else set the colour since the last tint: that is the new base.
    if (!tinted_ || !(g->color == applied_)) {
        baseColor_ = g->color;
        tinted_ = false;
    }
}

void Selectable::ApplyTint(Color tint) {
    Graphic* g = targetGraphic_.get();
    if (!g) return;
    TakeBaseColor();
    Color c = baseColor_ * tint;
    g->color = c;
    applied_ = c;
    tinted_ = true;
}

void Selectable::RefreshState() {
    if (!isActiveAndEnabled() || transition != Transition::ColorTint) return;
    Color tint;
    switch (currentState()) {
        case State::Normal:
            tint = colors.normalColor;
            break;
        case State::Highlighted:
            tint = colors.highlightedColor;
            break;
        case State::Pressed:
            tint = colors.pressedColor;
            break;
        case State::Disabled:
            tint = colors.disabledColor;
            break;
    }
    float m = colors.colorMultiplier;
    ApplyTint({std::min(1.f, tint.r * m), std::min(1.f, tint.g * m), std::min(1.f, tint.b * m),
               std::min(1.f, tint.a * m)});
}

void Selectable::OnPointerDown(PointerEventData&) {
    if (!IsActive() || !IsInteractable()) return;
    pointerDown_ = true;
    RefreshState();
}

void Selectable::OnPointerUp(PointerEventData&) {
    pointerDown_ = false;
    RefreshState();
}

void Selectable::OnPointerEnter(PointerEventData&) {
    pointerInside_ = true;
    RefreshState();
}

void Selectable::OnPointerExit(PointerEventData&) {
    pointerInside_ = false;
    RefreshState();
}

void Selectable::Awake() {
    pointerInside_ = pointerDown_ = false;  // a clone does not inherit the original's press
    if (!targetGraphic_) targetGraphic_ = GetComponent<Graphic>();
    TakeBaseColor();
}

void Selectable::OnEnable() {
    RefreshState();
}

void Selectable::OnDisable() {
    pointerInside_ = pointerDown_ = false;
    Graphic* g = targetGraphic_.get();
    if (g && tinted_ && g->color == applied_) g->color = baseColor_;
    tinted_ = false;
}

void Selectable::Update() {
    // Catches CanvasGroup changes and colours set by other code.
    RefreshState();
}

void Selectable::Load(const Fields& f) {
    interactable_ = f.Bool("interactable", interactable_);
    if (f.Has("targetGraphic")) targetGraphic_ = f.Ref<Graphic>("targetGraphic");
    if (f.Has("transition")) {
        std::string t = f.String("transition");
        if (t == "ColorTint")
            transition = Transition::ColorTint;
        else if (t == "None")
            transition = Transition::None;
        else
            f.Fault("Selectable: unknown transition '" + t + "' (ColorTint or None)");
    }
    colors.normalColor = f.GetColor("normalColor", colors.normalColor);
    colors.highlightedColor = f.GetColor("highlightedColor", colors.highlightedColor);
    colors.pressedColor = f.GetColor("pressedColor", colors.pressedColor);
    colors.disabledColor = f.GetColor("disabledColor", colors.disabledColor);
    colors.colorMultiplier = f.Number("colorMultiplier", colors.colorMultiplier);
}

void Selectable::RemapRefs(const CloneMap& map) {
    targetGraphic_ = map.Remap(targetGraphic_);
}

}  // namespace eng
