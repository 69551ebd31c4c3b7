#include "game/levels/ImageWithHole.h"

#include <algorithm>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/ui/ImageRaster.h"

namespace game {

std::array<Vec2, 4> ImageWithHole::s_VertScratch;
std::array<Vec2, 4> ImageWithHole::s_UVScratch;

void ImageWithHole::Load(const Fields& f) {
    Image::Load(f);
    Center = f.Vector2("Center", Center);
    Height = f.Number("Height", Height);
    Width = f.Number("Width", Width);
}

uint64_t ImageWithHole::ContentStamp() const {
    uint64_t h = Mix(Image::ContentStamp(), Bits(Center.x));
    h = Mix(h, Bits(Center.y));
    h = Mix(h, Bits(Width));
    return Mix(h, Bits(Height));
}

void ImageWithHole::PopulateMesh(std::vector<MeshPart>& parts) {
    parts.clear();
    // The picture's texture: a PNG's own tile, or the raster this image chose for an SVG. A hole
    // frame is small, so one tile (the first) carries it.
    const SpriteTile* tile = nullptr;
    if (sprite) {
        const std::vector<SpriteTile>* tiles =
            sprite->vector ? (raster() ? &raster()->tiles() : nullptr) : &sprite->tiles;
        if (tiles && !tiles->empty() && (*tiles)[0].texture) tile = &(*tiles)[0];
    }
    // Outer and inner texture rectangles in sprite pixels; no picture draws the colour alone.
    Vec2 size{1, 1};
    float l = 0, b = 0, r = 0, t = 0;
    if (tile) {
        size = sprite->size;
        l = sprite->borderLeft, b = sprite->borderBottom, r = sprite->borderRight, t = sprite->borderTop;
    }
    const Rect rect = transform().rect();
    auto& p = s_VertScratch;
    auto& u = s_UVScratch;
    p[0] = {rect.x, rect.y};
    p[3] = {rect.x + rect.width, rect.y + rect.height};
    p[1] = Center - Vec2{Width / 2, Height / 2};
    p[2] = Center + Vec2{Width / 2, Height / 2};
    u[0] = {0, 0};
    u[1] = {l, b};
    u[2] = {size.x - r, size.y - t};
    u[3] = size;

    parts.push_back({tile ? tile->texture : nullptr, {}});
    VertexHelper& vh = parts.back().mesh;
    // Sprite pixels (y up) to the texture's uv (y down), within the tile.
    auto uvAt = [&](Vec2 s) -> Vec2 {
        if (!tile) return {0, 0};
        const float tw = static_cast<float>(tile->texture->width()),
                    th = static_cast<float>(tile->texture->height());
        const Rect& d = tile->dest;
        const float fx = d.width > 0 ? (s.x - d.x) / d.width : 0,
                    fy = d.height > 0 ? (s.y - d.y) / d.height : 0;
        return {std::clamp((tile->source.x + fx * tile->source.width) / tw, 0.f, 1.f),
                std::clamp((tile->source.y + (1 - fy) * tile->source.height) / th, 0.f, 1.f)};
    };
    for (int x = 0; x < 3; ++x) {
        for (int y = 0; y < 3; ++y) {
            if (x == 1 && y == 1) continue;
            const auto i = static_cast<size_t>(x), j = static_cast<size_t>(y);
            const Vec2 lo{p[i].x, p[j].y}, hi{p[i + 1].x, p[j + 1].y};
            const Vec2 uvLo{u[i].x, u[j].y}, uvHi{u[i + 1].x, u[j + 1].y};
            const int base = vh.currentVertCount();
            vh.AddVert(lo, color, uvAt(uvLo));
            vh.AddVert({lo.x, hi.y}, color, uvAt({uvLo.x, uvHi.y}));
            vh.AddVert(hi, color, uvAt(uvHi));
            vh.AddVert({hi.x, lo.y}, color, uvAt({uvHi.x, uvLo.y}));
            vh.AddTriangle(base, base + 1, base + 2);
            vh.AddTriangle(base + 2, base + 3, base);
        }
    }
}

}  // namespace game
