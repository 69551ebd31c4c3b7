#include "engine/render/DrawList.h"

namespace eng {

uint32_t DrawList::Begin(const TexturePtr& texture, const ClipRect& clip, bool blend) {
    const Texture* t = texture.get();
    if (commands.empty() || commands.back().texture != t || !(commands.back().clip == clip) ||
        commands.back().blend != blend) {
        commands.push_back({t, clip, static_cast<uint32_t>(indices.size()), 0, blend});
        if (t && (textures.empty() || textures.back().get() != t)) textures.push_back(texture);
    }
    return static_cast<uint32_t>(vertices.size());
}

void DrawList::AddQuad(const TexturePtr& texture, const ClipRect& clip, const Vec2 pos[4], const Vec2 uv[4],
                       uint32_t packedColor) {
    uint32_t base = Begin(texture, clip);
    for (int i = 0; i < 4; ++i) AddVertex(pos[i], packedColor, uv[i]);
    AddTriangle(base, base + 1, base + 2);
    AddTriangle(base, base + 2, base + 3);
}

}  // namespace eng
