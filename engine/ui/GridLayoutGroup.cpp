#include "engine/ui/GridLayoutGroup.h"

#include <cmath>
#include <string>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"

namespace eng {

namespace {
int ActiveChildren(const GameObject* g) {
    int n = 0;
    for (int i = 0; g && i < g->childCount(); ++i) n += g->GetChild(i)->activeSelf() ? 1 : 0;
    return n;
}
int CeilDiv(int a, int b) {
    return b > 0 ? (a + b - 1) / b : a;
}
}  // namespace

void GridLayoutGroup::GridShape(int n, int& columns, int& rows) const {
    int count = std::max(1, constraintCount);
    switch (constraint) {
        case Constraint::FixedColumnCount:
            columns = count;
            break;
        case Constraint::FixedRowCount:
            columns = CeilDiv(n, count);
            break;
        case Constraint::Flexible: {
            float inner = (gameObject() ? transform().size().x : 0) - padding.horizontal();
            float step = cellSize.x + spacing.x;
            columns = step > 0 ? static_cast<int>(std::floor((inner + spacing.x + 0.001f) / step)) : n;
            break;
        }
    }
    columns = std::clamp(columns, 1, std::max(1, n));
    rows = std::max(1, CeilDiv(n, columns));
}

Vec2 GridLayoutGroup::PreferredSize() const {
    int n = ActiveChildren(gameObject());
    int cols = 1, rows = 1;
    GridShape(n, cols, rows);
    if (constraint == Constraint::Flexible) cols = std::max(1, static_cast<int>(std::ceil(std::sqrt(n))));
    auto extent = [](int k, float cell, float gap) { return k * cell + std::max(0, k - 1) * gap; };
    return {padding.horizontal() + extent(cols, cellSize.x, spacing.x),
            padding.vertical() + extent(rows, cellSize.y, spacing.y)};
}

void GridLayoutGroup::SetLayout() {
    GameObject* g = gameObject();
    int n = ActiveChildren(g);
    if (n == 0) return;
    int cols = 1, rows = 1;
    GridShape(n, cols, rows);
    Vec2 size = transform().size();
    float blockW = cols * cellSize.x + (cols - 1) * spacing.x,
          blockH = rows * cellSize.y + (rows - 1) * spacing.y;
    float x0 = padding.left + (size.x - padding.horizontal() - blockW) * AlignmentFraction(0);
    float y0 = padding.top + (size.y - padding.vertical() - blockH) * AlignmentFraction(1);
    int k = 0;
    for (int i = 0; i < g->childCount(); ++i) {
        GameObject* c = g->GetChild(i);
        if (!c->activeSelf()) continue;
        int col = k % cols, row = k / cols;
        ++k;
        SetChildAlongAxis(c->transform(), 0, x0 + col * (cellSize.x + spacing.x), cellSize.x);
        SetChildAlongAxis(c->transform(), 1, y0 + row * (cellSize.y + spacing.y), cellSize.y);
    }
}

void GridLayoutGroup::Load(const Fields& f) {
    LayoutGroup::Load(f);
    cellSize = f.Vector2("cellSize", cellSize);
    spacing = f.Vector2("spacing", spacing);
    std::string c = f.String("constraint", "Flexible");
    if (c == "Flexible") {
        constraint = Constraint::Flexible;
    } else if (c == "FixedColumnCount") {
        constraint = Constraint::FixedColumnCount;
    } else if (c == "FixedRowCount") {
        constraint = Constraint::FixedRowCount;
    } else {
        f.Fault("GridLayoutGroup: unknown constraint '" + c + "', using Flexible");
    }
    constraintCount = f.Int("constraintCount", constraintCount);
    if (constraintCount < 1) {
        f.Fault("GridLayoutGroup: constraintCount must be at least 1");
        constraintCount = 1;
    }
    std::string corner = f.String("startCorner", "UpperLeft");
    if (corner != "UpperLeft")
        f.Fault("GridLayoutGroup: only startCorner UpperLeft is supported, not '" + corner + "'");
}

}  // namespace eng
