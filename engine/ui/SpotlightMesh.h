#pragma once
// The "UI/Spotlight" overlay: the rect filled with a colour except a circular hole. The hole is
// given in screen pixels (y up) and built in the graphic's local space as a ring of triangles
// between the circle and a square around it, clipped to the rect, so it works wherever the centre is.
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/VertexHelper.h"

namespace eng {

class Material;

namespace SpotlightMesh {

constexpr int kSegments = 128;  // round to a third of a pixel at radius 1000

// worldToLocal maps screen pixels to the graphic's local space; localRect is its rect.
void Build(VertexHelper& out, const Rect& localRect, Color color, Vec2 centerScreen, float radiusScreen,
           const Affine& worldToLocal);
// Reads "_Center" (x, y) and "_Silder" (radius) from the material.
void Build(VertexHelper& out, const Rect& localRect, Color color, const Material& material,
           const Affine& localToWorld);

}  // namespace SpotlightMesh
}  // namespace eng
