#pragma once
// Lays the children out in a row or a column with spacing. Without child control a child keeps its
// size; with it, the child gets its preferred size. childForceExpand shares the spare room among
// the children (their slots, or their sizes when controlled); otherwise childAlignment places the
// block. The other axis: controlled children fill it (force expand) or take their preferred size.
#include "engine/ui/LayoutGroup.h"

namespace eng {

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0;
    bool childControlWidth = false;
    bool childControlHeight = false;
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;

    void SetLayout() override;
    Vec2 PreferredSize() const override;
    void Load(const Fields& f) override;

protected:
    explicit HorizontalOrVerticalLayoutGroup(bool vertical) : vertical_(vertical) {}

private:
    bool vertical_;
};

}  // namespace eng
