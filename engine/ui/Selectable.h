#pragma once
// Base of the interactive widgets: the interactable flag (also off when a CanvasGroup above says
// so), the pointer state (highlighted while the pointer is over it, pressed while held) and its
// transition: a colour tint of the target graphic, or a sprite swap on the target Image. The tint
// multiplies the graphic's own colour, which is kept apart; code that sets the graphic's colour
// later changes that base colour. The swap shows the state's sprite in place of the image's own
// (an empty one keeps the own sprite); code that sets the image's sprite later changes that own
// sprite. Prefab fields: "transition" ColorTint | SpriteSwap | None, the colours below, and
// "highlightedSprite", "pressedSprite", "disabledSprite" (a picture or "Atlas/Name/sprite").
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/input/PointerEvents.h"
#include "engine/resources/Sprite.h"

namespace eng {

class Graphic;
class Image;

class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
public:
    enum class Transition { None, ColorTint, SpriteSwap };
    enum class State { Normal, Highlighted, Pressed, Disabled };
    struct ColorBlock {
        Color normalColor = Color::White();
        Color highlightedColor{0.961f, 0.961f, 0.961f, 1};
        Color pressedColor{0.784f, 0.784f, 0.784f, 1};
        Color disabledColor{0.784f, 0.784f, 0.784f, 0.502f};
        float colorMultiplier = 1;
    };
    struct SpriteState {
        SpritePtr highlightedSprite, pressedSprite, disabledSprite;
    };

    Transition transition = Transition::ColorTint;
    ColorBlock colors;
    SpriteState spriteState;

    bool interactable() const { return interactable_; }
    void SetInteractable(bool on);
    // Interactable here and allowed by every CanvasGroup above.
    bool IsInteractable() const;

    // Defaults to the Graphic on the same object.
    Graphic* targetGraphic() const { return targetGraphic_.get(); }
    void SetTargetGraphic(Graphic* g);
    // The graphic's colour before the tint.
    Color baseColor() const { return baseColor_; }
    // The target image's own sprite, shown in states without a swap sprite.
    const SpritePtr& baseSprite() const { return baseSprite_; }

    State currentState() const;
    bool isPointerInside() const { return pointerInside_; }
    bool isPointerDown() const { return pointerDown_; }
    // Applies the transition for the current state now (it is also refreshed every Update).
    void RefreshState();

    void OnPointerDown(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;
    void OnPointerEnter(PointerEventData& data) override;
    void OnPointerExit(PointerEventData& data) override;

    void Load(const Fields& f) override;
    void RemapRefs(const CloneMap& map) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    // Derived widgets call this before acting on a click.
    bool IsActive() const { return isActiveAndEnabled(); }

private:
    void ApplyTint(Color tint);
    void TakeBaseColor();
    Image* targetImage() const;
    void ApplySprite(const SpritePtr& sprite);
    void TakeBaseSprite();
    void RestoreSprite();

    Handle<Graphic> targetGraphic_;
    bool interactable_ = true;
    bool pointerInside_ = false;
    bool pointerDown_ = false;
    Color baseColor_ = Color::White();
    Color applied_ = Color::White();  // what this component last wrote into the graphic
    bool tinted_ = false;             // applied_ is in the graphic
    SpritePtr baseSprite_;
    SpritePtr appliedSprite_;  // what this component last put into the image
    bool swapped_ = false;     // appliedSprite_ is in the image
};

}  // namespace eng
