#pragma once
// Drags (and the wheel) move a content rectangle inside a viewport, with inertia after release and
// an elastic or clamped stop at the edges. Bounds compare the content's rect with the viewport's
// in the viewport's local space, so scaled content (a zoomed picture) scrolls by its drawn size.
// The movement after release runs in Update. The viewport clips through a RectMask the prefab puts
// on it; this component draws nothing.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/input/PointerEvents.h"
#include "engine/ui/UIEvent.h"

namespace eng {

class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    Handle<GameObject> content;
    Handle<GameObject> viewport;  // null: this object's own rect
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;  // seconds the spring takes to settle, roughly
    bool inertia = true;
    float decelerationRate = 0.135f;  // velocity kept after one second
    float scrollSensitivity = 1;      // pixels per wheel line
    UIEvent<Vec2> onValueChanged;     // the normalised position, once per frame it changed

    Vec2 velocity() const { return velocity_; }
    void SetVelocity(Vec2 v) { velocity_ = v; }
    void StopMovement() { velocity_ = {}; }
    bool dragging() const { return dragging_; }

    // 0 at the left / bottom edge, 1 at the right / top edge of the content.
    Vec2 normalizedPosition() const { return {horizontalNormalizedPosition(), verticalNormalizedPosition()}; }
    void SetNormalizedPosition(Vec2 p);
    float horizontalNormalizedPosition() const;
    void SetHorizontalNormalizedPosition(float v) { SetNormalizedAxis(v, 0); }
    float verticalNormalizedPosition() const;
    void SetVerticalNormalizedPosition(float v) { SetNormalizedAxis(v, 1); }

    void OnInitializePotentialDrag(PointerEventData& data) override;
    void OnBeginDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnEndDrag(PointerEventData& data) override;
    void OnScroll(PointerEventData& data) override;

    void Load(const Fields& f) override;
    void RemapRefs(const CloneMap& map) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    struct Bounds {
        Vec2 min, max;
        Vec2 size() const { return max - min; }
        bool operator==(const Bounds&) const = default;
    };
    RectTransform* viewRect() const;
    RectTransform* contentRect() const;
    // Viewport and content bounds in viewport space; content padded up to the view's size.
    void GetBounds(Bounds& view, Bounds& contentBounds) const;
    // How far the content must move (viewport space) to be back in bounds after moving by delta.
    Vec2 CalculateOffset(const Bounds& view, const Bounds& contentBounds, Vec2 delta) const;
    // Vectors between viewport space and the content's parent space (anchoredPosition units).
    Vec2 ViewToParent(Vec2 v) const;
    Vec2 ParentToView(Vec2 v) const;
    // Moves the content to a position (viewport space), along the enabled axes only.
    void SetContentViewPosition(Vec2 viewPos);
    Vec2 ContentViewPosition() const;
    void SetNormalizedAxis(float value, int axis);
    bool IsActive() const { return isActiveAndEnabled() && contentRect(); }

    Vec2 velocity_;
    bool dragging_ = false;
    bool scrolling_ = false;
    Vec2 pointerStartCursor_;  // viewport space
    Vec2 contentStartPos_;     // viewport space
    Vec2 prevPos_;
    Bounds prevView_, prevContent_;
    bool hasPrev_ = false;
};

}  // namespace eng
