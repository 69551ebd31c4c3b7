#pragma once
// Polygon helpers for meshes: clipping a convex polygon to an axis-aligned rectangle
// (Sutherland-Hodgman) and emitting a convex polygon as a triangle fan.
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/VertexHelper.h"

namespace eng::MeshClip {

// Clips a convex polygon (in place) to r; the result may be empty.
void ClipToRect(std::vector<Vec2>& polygon, const Rect& r, std::vector<Vec2>& scratch);
// Appends a convex polygon as a fan; uvOf maps a position to its uv.
template <class UvOf>
void AddFan(VertexHelper& vh, const std::vector<Vec2>& polygon, Color color, UvOf uvOf) {
    if (polygon.size() < 3) return;
    int base = vh.currentVertCount();
    for (Vec2 p : polygon) vh.AddVert(p, color, uvOf(p));
    for (int i = 1; i + 1 < static_cast<int>(polygon.size()); ++i)
        vh.AddTriangle(base, base + i, base + i + 1);
}

}  // namespace eng::MeshClip
