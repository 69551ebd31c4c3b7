#pragma once
// Base of the layout groups: they place (and optionally size) their active children inside their
// own rect minus the padding, during the UI system's Layout, parents before children. Children are
// anchored to the group's top-left corner as they are placed.
#include "engine/core/Math.h"
#include "engine/render/TextRaster.h"
#include "engine/ui/UIComponent.h"

namespace eng {

class RectTransform;

struct RectOffset {
    float left = 0, right = 0, top = 0, bottom = 0;
    float horizontal() const { return left + right; }
    float vertical() const { return top + bottom; }
};

class LayoutGroup : public UIComponent {
public:
    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    // Places the children in the current rect.
    virtual void SetLayout() = 0;
    // The size the group wants for its children (padding included), canvas units.
    virtual Vec2 PreferredSize() const = 0;

    Kind uiKind() const override { return Kind::LayoutGroup; }
    // "padding": [left, right, top, bottom]; "childAlignment": an anchor name.
    void Load(const Fields& f) override;

protected:
    // Fraction along an axis (0 left / top, 1 right / bottom) the alignment puts the children at.
    float AlignmentFraction(int axis) const;
    // Places a child along an axis: pos from the group's left (x) or top (y) edge; size < 0 keeps
    // the child's size on that axis.
    static void SetChildAlongAxis(RectTransform& child, int axis, float pos, float size);
};

}  // namespace eng
