#include "engine/ui/LayoutGroup.h"

#include <string>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

namespace eng {

float LayoutGroup::AlignmentFraction(int axis) const {
    int a = static_cast<int>(childAlignment);  // rows Upper, Middle, Lower; columns Left, Center, Right
    return (axis == 0 ? a % 3 : a / 3) * 0.5f;
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos, float size) {
    Vec2 current = child.size();
    child.anchorMin = child.anchorMax = {0, 1};
    // Keep the other axis' size while the anchors change under it.
    child.sizeDelta = current;
    if (size >= 0) {
        (axis == 0 ? child.sizeDelta.x : child.sizeDelta.y) = size;
    } else {
        size = axis == 0 ? current.x : current.y;
    }
    if (axis == 0) {
        child.anchoredPosition.x = pos + size * child.pivot.x;
    } else {
        child.anchoredPosition.y = -pos - size * (1 - child.pivot.y);
    }
}

void LayoutGroup::Load(const Fields& f) {
    if (f.Has("padding")) {
        std::vector<float> p = f.Numbers("padding");
        if (p.size() == 4) {
            padding = {p[0], p[1], p[2], p[3]};
        } else {
            f.Fault("LayoutGroup: padding needs 4 numbers [left, right, top, bottom], got " +
                    std::to_string(p.size()));
        }
    }
    if (f.Has("childAlignment")) {
        std::string a = f.String("childAlignment");
        if (!Text::ParseAnchor(a, childAlignment)) f.Fault("LayoutGroup: unknown childAlignment '" + a + "'");
    }
}

}  // namespace eng
