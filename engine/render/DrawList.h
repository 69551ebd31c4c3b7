#pragma once
// What the UI hands the renderer each frame: triangles in screen pixels (origin top-left, y down,
// as the window has them), grouped into commands that share a texture and a clip rectangle.
// Vertex has the memory layout of SDL_Vertex so the backend passes it through unconverted.
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace eng {

struct Vertex {
    float x, y;
    uint8_t r, g, b, a;
    float u, v;
};

struct ClipRect {
    int x = 0, y = 0, w = 0, h = 0;  // screen pixels, y down; w == 0 means no clipping
    bool enabled() const { return w > 0 || h > 0; }
    bool operator==(const ClipRect&) const = default;
};

struct DrawCommand {
    const Texture* texture = nullptr;  // null: solid colour
    ClipRect clip;
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
    bool blend = true;  // false: every pixel drawn is opaque, so it is written without blending
};

class DrawList {
public:
    void Clear() {
        vertices.clear();
        indices.clear();
        commands.clear();
        textures.clear();
    }
    // Starts or continues the command for this texture and clip; returns the base vertex index.
    uint32_t Begin(const TexturePtr& texture, const ClipRect& clip, bool blend = true);
    void AddVertex(Vec2 screenPos, uint32_t packedColor, Vec2 uv) {
        vertices.push_back({screenPos.x, screenPos.y, static_cast<uint8_t>(packedColor),
                            static_cast<uint8_t>(packedColor >> 8), static_cast<uint8_t>(packedColor >> 16),
                            static_cast<uint8_t>(packedColor >> 24), uv.x, uv.y});
    }
    void AddTriangle(uint32_t a, uint32_t b, uint32_t c) {
        indices.push_back(static_cast<int>(a));
        indices.push_back(static_cast<int>(b));
        indices.push_back(static_cast<int>(c));
        commands.back().indexCount += 3;
    }
    // A quad from four screen corners (any order around the quad) and their uvs.
    void AddQuad(const TexturePtr& texture, const ClipRect& clip, const Vec2 pos[4], const Vec2 uv[4],
                 uint32_t packedColor);

    std::vector<Vertex> vertices;
    std::vector<int> indices;
    std::vector<DrawCommand> commands;
    std::vector<TexturePtr> textures;  // keeps this frame's textures alive until drawn
};

}  // namespace eng
