#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/ui/LayoutUtility.h"

namespace eng {

namespace {
float Axis(Vec2 v, int axis) {
    return axis == 0 ? v.x : v.y;
}

// The size a child takes on an axis: its preferred size when the group controls it, else its own.
float ChildSize(GameObject& child, int axis, bool control) {
    if (!control) return Axis(child.transform().size(), axis);
    return std::max(Axis(LayoutUtility::PreferredSize(child), axis),
                    Axis(LayoutUtility::MinSize(child), axis));
}
}  // namespace

Vec2 HorizontalOrVerticalLayoutGroup::PreferredSize() const {
    int main = vertical_ ? 1 : 0;
    bool control[2] = {childControlWidth, childControlHeight};
    float sum = 0, cross = 0;
    int n = 0;
    GameObject* g = gameObject();
    for (int i = 0; g && i < g->childCount(); ++i) {
        GameObject* c = g->GetChild(i);
        if (!c->activeSelf()) continue;
        sum += ChildSize(*c, main, control[main]);
        cross = std::max(cross, ChildSize(*c, 1 - main, control[1 - main]));
        ++n;
    }
    if (n > 1) sum += spacing * static_cast<float>(n - 1);
    Vec2 out = vertical_ ? Vec2{cross, sum} : Vec2{sum, cross};
    return out + Vec2{padding.horizontal(), padding.vertical()};
}

void HorizontalOrVerticalLayoutGroup::SetLayout() {
    GameObject* g = gameObject();
    if (!g) return;
    int main = vertical_ ? 1 : 0, cross = 1 - main;
    bool control[2] = {childControlWidth, childControlHeight};
    bool expand[2] = {childForceExpandWidth, childForceExpandHeight};
    Vec2 size = transform().size();
    float innerMain = Axis(size, main) - (main == 0 ? padding.horizontal() : padding.vertical());
    float innerCross = Axis(size, cross) - (cross == 0 ? padding.horizontal() : padding.vertical());
    float startMain = main == 0 ? padding.left : padding.top;
    float startCross = cross == 0 ? padding.left : padding.top;

    // Sizes first, for the spare room.
    float total = 0;
    int n = 0;
    for (int i = 0; i < g->childCount(); ++i) {
        GameObject* c = g->GetChild(i);
        if (!c->activeSelf()) continue;
        total += ChildSize(*c, main, control[main]);
        ++n;
    }
    if (n == 0) return;
    total += spacing * static_cast<float>(n - 1);
    float spare = innerMain - total;
    float share = 0, pos = startMain;
    if (spare > 0 && expand[main]) {
        share = spare / static_cast<float>(n);
    } else if (spare > 0) {
        pos += spare * AlignmentFraction(main);
    }
    for (int i = 0; i < g->childCount(); ++i) {
        GameObject* c = g->GetChild(i);
        if (!c->activeSelf()) continue;
        RectTransform& t = c->transform();
        float s = ChildSize(*c, main, control[main]);
        float slot = s + share;
        if (control[main]) {
            SetChildAlongAxis(t, main, pos, slot);
        } else {
            SetChildAlongAxis(t, main, pos + (slot - s) * AlignmentFraction(main), -1);
        }
        pos += slot + spacing;

        float cs;
        if (control[cross]) {
            float pref = ChildSize(*c, cross, true);
            cs = expand[cross] ? std::max(innerCross, Axis(LayoutUtility::MinSize(*c), cross))
                               : std::min(pref, std::max(innerCross, 0.f));
        } else {
            cs = Axis(t.size(), cross);
        }
        float at = startCross + (innerCross - cs) * AlignmentFraction(cross);
        SetChildAlongAxis(t, cross, at, control[cross] ? cs : -1);
    }
}

void HorizontalOrVerticalLayoutGroup::Load(const Fields& f) {
    LayoutGroup::Load(f);
    spacing = f.Number("spacing", spacing);
    childControlWidth = f.Bool("childControlWidth", childControlWidth);
    childControlHeight = f.Bool("childControlHeight", childControlHeight);
    childForceExpandWidth = f.Bool("childForceExpandWidth", childForceExpandWidth);
    childForceExpandHeight = f.Bool("childForceExpandHeight", childForceExpandHeight);
}

}  // namespace eng
