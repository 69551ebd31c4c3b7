#pragma once
// The strip's slots fitted to its width. When every slot fits they spread over the whole strip
// (growing a little where there is room); when they do not, as many whole slots show as fit and
// the next one peeks at the edge, so a player sees that more follow. Scrolls slots wholly into
// view. Works on the slot grid's layout group, width and scale; recomputed when the strip's width
// or the number of slots changes.
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/ScrollRect.h"
#include "game/Game.h"

namespace game {

class SlotStrip {
public:
    // The share of a slot that peeks at the edge when not every slot fits.
    static constexpr float kPeek = 0.45f;

    SlotStrip(GameObject* viewport, GameObject* grid, ScrollRect* scroll);

    void Layout();
    // False while every slot fits in view.
    bool overflows() const { return overflow_; }
    bool WhollyInView(int index) const;
    // Scrolls over the given time so that the slot is wholly in view, leaving the neighbour on the
    // side it came from peeking; nothing when it is already in view.
    void ScrollIntoView(int index, float seconds);
    // Scrolls so that the slot is the first one wholly in view (as far as the strip's ends allow).
    void ScrollToFront(int index, float seconds);

private:
    GameObject* Slot(int index) const;
    int SlotCount() const;
    // The slot's left and right edges in the viewport's local space.
    bool Edges(int index, float& left, float& right) const;
    void ScrollBy(float shift, float seconds);

    Handle<GameObject> viewport_, grid_;
    Handle<ScrollRect> scroll_;
    Handle<HorizontalLayoutGroup> group_;
    float slotWidth_ = 0;
    float laidWidth_ = -1;  // the viewport width and slot count of the last layout
    int laidCount_ = -1;
    bool overflow_ = false;
};

}  // namespace game
