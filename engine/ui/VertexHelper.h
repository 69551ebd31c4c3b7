#pragma once
// Geometry a graphic builds in its own local space (its RectTransform's rect, y up). The UI
// system transforms it to the screen, applies the canvas-group alpha and the clip, and batches it.
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace eng {

struct UIVertex {
    Vec2 position;  // local units
    Color color;
    Vec2 uv;
};

class VertexHelper {
public:
    void Clear() {
        vertices.clear();
        indices.clear();
    }
    int currentVertCount() const { return static_cast<int>(vertices.size()); }
    void AddVert(Vec2 pos, Color color, Vec2 uv) { vertices.push_back({pos, color, uv}); }
    void AddTriangle(int a, int b, int c) {
        indices.push_back(a);
        indices.push_back(b);
        indices.push_back(c);
    }
    // Quad from a local rectangle and a uv rectangle (uv y grows downwards in the texture).
    void AddRect(const Rect& r, Color color, const Rect& uv = {0, 0, 1, 1}) {
        int b = currentVertCount();
        AddVert({r.x, r.y}, color, {uv.x, uv.y + uv.height});
        AddVert({r.x, r.y + r.height}, color, {uv.x, uv.y});
        AddVert({r.x + r.width, r.y + r.height}, color, {uv.x + uv.width, uv.y});
        AddVert({r.x + r.width, r.y}, color, {uv.x + uv.width, uv.y + uv.height});
        AddTriangle(b, b + 1, b + 2);
        AddTriangle(b, b + 2, b + 3);
    }

    std::vector<UIVertex> vertices;
    std::vector<int> indices;
};

// A batch of geometry with one texture (tiled sprites produce one part per tile).
struct MeshPart {
    TexturePtr texture;  // null: solid colour
    VertexHelper mesh;
};

}  // namespace eng
