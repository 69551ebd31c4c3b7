#include "engine/ui/Selectable.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/resources/Resources.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"

namespace eng {

namespace {

// A picture by resource path, or an atlas entry "Atlas/Name/sprite", as Image reads them.
SpritePtr LoadStateSprite(const Fields& f, const char* key) {
    const std::string path = f.String(key);
    if (path.empty()) return nullptr;
    SpritePtr sprite;
    if (!Resources::Resolve(path, {".png", ".svg"}).empty()) {
        sprite = Resources::LoadVectorSprite(path);
    } else if (size_t slash = path.rfind('/'); slash != std::string::npos && slash + 1 < path.size()) {
        if (AtlasPtr atlas = Resources::LoadAtlas(path.substr(0, slash)))
            sprite = atlas->GetSprite(path.substr(slash + 1));
    }
    if (!sprite) f.Fault(std::string("Selectable: ") + key + " '" + path + "' not found");
    return sprite;
}

}  // namespace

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
    // Give the old graphic its own colour and sprite back.
    if (Graphic* old = targetGraphic_.get(); old && tinted_ && old->color == applied_)
        old->color = baseColor_;
    RestoreSprite();
    targetGraphic_ = g;
    tinted_ = false;
    TakeBaseColor();
    TakeBaseSprite();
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

Image* Selectable::targetImage() const {
    return dynamic_cast<Image*>(targetGraphic_.get());
}

void Selectable::TakeBaseSprite() {
    Image* img = targetImage();
    if (!img) return;
    if (!swapped_ || img->sprite != appliedSprite_) {
        baseSprite_ = img->sprite;
        swapped_ = false;
    }
}

void Selectable::ApplySprite(const SpritePtr& sprite) {
    Image* img = targetImage();
    if (!img) return;
    TakeBaseSprite();
    SpritePtr want = sprite ? sprite : baseSprite_;
    if (img->sprite != want) img->sprite = want;
    appliedSprite_ = std::move(want);
    swapped_ = true;
}

void Selectable::RestoreSprite() {
    Image* img = targetImage();
    if (img && swapped_ && img->sprite == appliedSprite_) img->sprite = baseSprite_;
    swapped_ = false;
    appliedSprite_.reset();
}

void Selectable::RefreshState() {
    if (!isActiveAndEnabled()) return;
    if (transition == Transition::SpriteSwap) {
        switch (currentState()) {
            case State::Normal:
                ApplySprite(nullptr);
                break;
            case State::Highlighted:
                ApplySprite(spriteState.highlightedSprite);
                break;
            case State::Pressed:
                ApplySprite(spriteState.pressedSprite);
                break;
            case State::Disabled:
                ApplySprite(spriteState.disabledSprite);
                break;
        }
        return;
    }
    if (transition != Transition::ColorTint) return;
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
    TakeBaseSprite();
}

void Selectable::OnEnable() {
    RefreshState();
}

void Selectable::OnDisable() {
    pointerInside_ = pointerDown_ = false;
    Graphic* g = targetGraphic_.get();
    if (g && tinted_ && g->color == applied_) g->color = baseColor_;
    tinted_ = false;
    RestoreSprite();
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
        else if (t == "SpriteSwap")
            transition = Transition::SpriteSwap;
        else if (t == "None")
            transition = Transition::None;
        else
            f.Fault("Selectable: unknown transition '" + t + "' (ColorTint, SpriteSwap or None)");
    }
    colors.normalColor = f.GetColor("normalColor", colors.normalColor);
    colors.highlightedColor = f.GetColor("highlightedColor", colors.highlightedColor);
    colors.pressedColor = f.GetColor("pressedColor", colors.pressedColor);
    colors.disabledColor = f.GetColor("disabledColor", colors.disabledColor);
    colors.colorMultiplier = f.Number("colorMultiplier", colors.colorMultiplier);
    spriteState.highlightedSprite = LoadStateSprite(f, "highlightedSprite");
    spriteState.pressedSprite = LoadStateSprite(f, "pressedSprite");
    spriteState.disabledSprite = LoadStateSprite(f, "disabledSprite");
}

void Selectable::RemapRefs(const CloneMap& map) {
    targetGraphic_ = map.Remap(targetGraphic_);
}

}  // namespace eng
