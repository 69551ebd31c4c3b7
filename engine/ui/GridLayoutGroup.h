#pragma once
// Children in cells of cellSize, filled row by row from the upper-left corner. The column count
// comes from the width (Flexible) or the constraint; the cell block is placed by childAlignment.
// Every child is sized to the cell.
#include "engine/ui/LayoutGroup.h"

namespace eng {

class GridLayoutGroup : public LayoutGroup {
public:
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };
    enum class Corner { UpperLeft };

    Vec2 cellSize{100, 100};
    Vec2 spacing{0, 0};
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;
    Corner startCorner = Corner::UpperLeft;

    // Columns and rows for n children in the current rect.
    void GridShape(int n, int& columns, int& rows) const;

    void SetLayout() override;
    Vec2 PreferredSize() const override;
    void Load(const Fields& f) override;
};

}  // namespace eng
