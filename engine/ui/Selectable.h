#pragma once
// Base of the interactive widgets: the interactable flag (also off when a CanvasGroup above says
// so), the pointer state (highlighted while the pointer is over it, pressed while held) and the
// colour tint of its target graphic. The tint multiplies the graphic's own colour, which is kept
// apart; code that sets the graphic's colour later changes that base colour.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/input/PointerEvents.h"

namespace eng {

class Graphic;

class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
public:
    enum class Transition { None, ColorTint };
    enum class State { Normal, Highlighted, Pressed, Disabled };
    struct ColorBlock {
        Color normalColor = Color::White();
        Color highlightedColor{0.961f, 0.961f, 0.961f, 1};
        Color pressedColor{0.784f, 0.784f, 0.784f, 1};
        Color disabledColor{0.784f, 0.784f, 0.784f, 0.502f};
        float colorMultiplier = 1;
    };

    Transition transition = Transition::ColorTint;
    ColorBlock colors;

    bool interactable() const { return interactable_; }
    void SetInteractable(bool on);
    // Interactable here and allowed by every CanvasGroup above.
    bool IsInteractable() const;

    // Defaults to the Graphic on the same object.
    Graphic* targetGraphic() const { return targetGraphic_.get(); }
    void SetTargetGraphic(Graphic* g);
    // The graphic's colour before the tint.
    Color baseColor() const { return baseColor_; }

    State currentState() const;
    bool isPointerInside() const { return pointerInside_; }
    bool isPointerDown() const { return pointerDown_; }
    // Applies the tint for the current state now (it is also refreshed every Update).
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

    Handle<Graphic> targetGraphic_;
    bool interactable_ = true;
    bool pointerInside_ = false;
    bool pointerDown_ = false;
    Color baseColor_ = Color::White();
    Color applied_ = Color::White();  // what this component last wrote into the graphic
    bool tinted_ = false;             // applied_ is in the graphic
};

}  // namespace eng
