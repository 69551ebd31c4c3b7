#pragma once
// Clips its object's and its children's drawing to its rectangle (axis-aligned bounds on screen);
// nested masks intersect. Clipped-out parts take no pointer hits either.
#include "engine/core/Math.h"
#include "engine/ui/UIComponent.h"

namespace eng {

class RectMask : public UIComponent {
public:
    // The clip rectangle in screen pixels, y up (the world bounds of the rect).
    Rect WorldClipRect() const;

    Kind uiKind() const override { return Kind::RectMask; }
    void Load(const Fields& f) override;
};

}  // namespace eng
