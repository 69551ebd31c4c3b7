#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Screen.h"
#include "engine/render/Renderer.h"
#include "engine/resources/Resources.h"
#include "engine/ui/ImageRaster.h"
#include "engine/ui/MeshClip.h"

namespace eng {

namespace {

// One textured region of the picture: dest in sprite pixels (y up), source in texture pixels (y down).
struct TileView {
    const TexturePtr* texture;
    Rect source, dest;
    float texW, texH;
};

struct SpriteView {
    Vec2 size{1, 1};
    std::vector<TileView> tiles;
};

const TexturePtr kNoTexture;

// tiles: the sprite's own, or for a vector sprite the rasters its image chose.
void ViewOf(const Sprite* sprite, const std::vector<SpriteTile>* tiles, SpriteView& v) {
    v.tiles.clear();
    if (sprite && sprite->size.x > 0 && sprite->size.y > 0 && tiles && !tiles->empty()) {
        v.size = sprite->size;
        for (const SpriteTile& t : *tiles) {
            float tw = t.texture ? static_cast<float>(t.texture->width()) : t.source.x + t.source.width;
            float th = t.texture ? static_cast<float>(t.texture->height()) : t.source.y + t.source.height;
            if (tw <= 0 || th <= 0 || t.dest.width <= 0 || t.dest.height <= 0) continue;
            v.tiles.push_back({&t.texture, t.source, t.dest, tw, th});
        }
        return;
    }
    // No picture: the rect in the colour, as one untextured tile.
    v.size = {1, 1};
    v.tiles.push_back({&kNoTexture, {0, 0, 1, 1}, {0, 0, 1, 1}, 1, 1});
}

Vec2 UvAt(const TileView& t, Vec2 spritePx) {
    float fx = (spritePx.x - t.dest.x) / t.dest.width, fy = (spritePx.y - t.dest.y) / t.dest.height;
    // Clamped: rounding at a tile's edge must not step outside [0, 1], which SDL refuses outright.
    return {std::clamp((t.source.x + fx * t.source.width) / t.texW, 0.f, 1.f),
            std::clamp((t.source.y + (1 - fy) * t.source.height) / t.texH, 0.f, 1.f)};
}

VertexHelper& PartFor(std::vector<MeshPart>& parts, const TexturePtr& texture) {
    for (auto& p : parts)
        if (p.texture == texture) return p.mesh;
    parts.push_back({texture, {}});
    return parts.back().mesh;
}

// Draws the sprite region sr (sprite pixels) into the local rect lr, tile by tile.
void EmitRegion(std::vector<MeshPart>& parts, const SpriteView& v, const Rect& sr, const Rect& lr,
                Color color) {
    if (sr.width <= 0 || sr.height <= 0 || lr.width <= 0 || lr.height <= 0) return;
    for (const TileView& t : v.tiles) {
        Rect ir = Rect::Intersect(sr, t.dest);
        if (ir.width <= 0 || ir.height <= 0) continue;
        float sx = lr.width / sr.width, sy = lr.height / sr.height;
        Rect local{lr.x + (ir.x - sr.x) * sx, lr.y + (ir.y - sr.y) * sy, ir.width * sx, ir.height * sy};
        Vec2 lo = UvAt(t, ir.min()), hi = UvAt(t, ir.max());  // hi.y is the upper edge: smaller v
        PartFor(parts, *t.texture).AddRect(local, color, {lo.x, hi.y, hi.x - lo.x, lo.y - hi.y});
    }
}

Rect AspectFit(const Rect& r, Vec2 spriteSize) {
    if (spriteSize.x <= 0 || spriteSize.y <= 0 || r.width <= 0 || r.height <= 0) return r;
    float sa = spriteSize.x / spriteSize.y, ra = r.width / r.height;
    if (sa > ra) {
        float h = r.width / sa;
        return {r.x, r.y + (r.height - h) / 2, r.width, h};
    }
    float w = r.height * sa;
    return {r.x + (r.width - w) / 2, r.y, w, r.height};
}

// Radial fill in the unit square: a fan of triangles from the centre, each clipped to every tile.
void EmitRadial(std::vector<MeshPart>& parts, const SpriteView& v, const Rect& lr, Color color, float amount,
                int origin, bool clockwise) {
    constexpr float kPi = std::numbers::pi_v<float>;
    const float starts[4] = {-kPi / 2, 0, kPi / 2, kPi};  // bottom, right, top, left
    float a0 = starts[std::clamp(origin, 0, 3)];
    float dir = clockwise ? -1.f : 1.f;
    float span = amount * 2 * kPi;
    auto edgeAt = [](float a) {
        Vec2 d{std::cos(a), std::sin(a)};
        float m = std::max(std::fabs(d.x), std::fabs(d.y));
        return Vec2{0.5f, 0.5f} + d * (0.5f / m);
    };
    // Boundary points: the start, each square corner passed, the end.
    std::vector<Vec2> rim{edgeAt(a0)};
    float firstCorner = kPi / 4 + kPi / 2 * std::floor((a0 - kPi / 4) / (kPi / 2));
    for (int k = -1; k <= 5; ++k) {
        float c = clockwise ? firstCorner - k * kPi / 2 : firstCorner + k * kPi / 2;
        float along = (c - a0) * dir;
        if (along > 1e-5f && along < span - 1e-5f) rim.push_back(edgeAt(c));
    }
    // Corners come in order along the direction since k walks the same way.
    rim.push_back(edgeAt(a0 + dir * span));
    std::vector<Vec2> poly, scratch;
    for (const TileView& t : v.tiles) {
        Rect tile{t.dest.x / v.size.x, t.dest.y / v.size.y, t.dest.width / v.size.x,
                  t.dest.height / v.size.y};
        for (size_t i = 0; i + 1 < rim.size(); ++i) {
            poly = {{0.5f, 0.5f}, rim[i], rim[i + 1]};
            MeshClip::ClipToRect(poly, tile, scratch);
            if (poly.size() < 3) continue;
            VertexHelper& vh = PartFor(parts, *t.texture);
            int base = vh.currentVertCount();
            for (Vec2 p : poly)
                vh.AddVert({lr.x + p.x * lr.width, lr.y + p.y * lr.height}, color, UvAt(t, p * v.size));
            for (int j = 1; j + 1 < static_cast<int>(poly.size()); ++j)
                vh.AddTriangle(base, base + j, base + j + 1);
        }
    }
}

}  // namespace

void Image::WillDraw(const Affine& world, Vec2 size, const Rect* clip) {
    if (!sprite || !sprite->vector || !Renderer::Current()) {
        if (raster_.p) {
            raster_.p.reset();
            SetVerticesDirty();
        }
        return;
    }
    const Vec2 picture = sprite->size;
    const Vec2& pivot = transform().pivot;
    Rect r{-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
    if (!(picture.x > 0 && picture.y > 0) || r.width <= 0 || r.height <= 0) return;
    bool sliced = type == Type::Sliced && sprite->hasBorder();
    Rect dr = preserveAspect && !sliced ? AspectFit(r, picture) : r;
    // Screen pixels per sprite pixel: the rect's stretch times the world scale on each axis.
    float wx = std::hypot(world.a, world.b), wy = std::hypot(world.c, world.d);
    float k = std::max(wx * dr.width / picture.x, wy * dr.height / picture.y);
    if (sliced) k = std::max({k, wx, wy});  // borders keep one unit a sprite pixel
    // What of the picture is on screen: its bounds within the masks and the screen.
    Rect onScreen = world.Bounds(dr);
    if (clip) onScreen = Rect::Intersect(onScreen, *clip);
    onScreen = Rect::Intersect(
        onScreen, {0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())});
    Rect visible;
    if (onScreen.width > 0 && onScreen.height > 0) {
        if (sliced) {
            visible = {0, 0, picture.x, picture.y};
        } else {
            Rect local = Rect::Intersect(world.Inverse().Bounds(onScreen), dr);
            visible = {(local.x - dr.x) / dr.width * picture.x, (local.y - dr.y) / dr.height * picture.y,
                       local.width / dr.width * picture.x, local.height / dr.height * picture.y};
        }
    }
    if (!raster_.p) raster_.p = std::make_shared<ImageRaster>();
    if (raster_.p->Update(*sprite, k, visible)) SetVerticesDirty();
}

void Image::PopulateMesh(std::vector<MeshPart>& parts) {
    parts.clear();
    SpriteView v;
    const std::vector<SpriteTile>* tiles = nullptr;
    if (sprite) tiles = sprite->vector ? (raster_.p ? &raster_.p->tiles() : nullptr) : &sprite->tiles;
    ViewOf(sprite.get(), tiles, v);
    Rect r = transform().rect();
    if (r.width <= 0 || r.height <= 0) return;
    Rect full{0, 0, v.size.x, v.size.y};
    bool hasPicture = tiles && !tiles->empty();

    if (type == Type::Sliced && hasPicture && sprite->hasBorder()) {
        float l = sprite->borderLeft, rt = sprite->borderRight, b = sprite->borderBottom,
              t = sprite->borderTop;
        // Borders keep their size (one unit per sprite pixel) and shrink together when they do not fit.
        float kx = l + rt > r.width ? r.width / (l + rt) : 1, ky = b + t > r.height ? r.height / (b + t) : 1;
        const float sx[4] = {0, l, v.size.x - rt, v.size.x}, sy[4] = {0, b, v.size.y - t, v.size.y};
        const float lx[4] = {r.x, r.x + l * kx, r.x + r.width - rt * kx, r.x + r.width};
        const float ly[4] = {r.y, r.y + b * ky, r.y + r.height - t * ky, r.y + r.height};
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i)
                EmitRegion(parts, v, {sx[i], sy[j], sx[i + 1] - sx[i], sy[j + 1] - sy[j]},
                           {lx[i], ly[j], lx[i + 1] - lx[i], ly[j + 1] - ly[j]}, color);
        return;
    }

    Rect dr = preserveAspect && hasPicture ? AspectFit(r, v.size) : r;
    if (type != Type::Filled || fillAmount >= 1) {
        EmitRegion(parts, v, full, dr, color);
        return;
    }
    float amount = std::clamp(fillAmount, 0.f, 1.f);
    if (!(amount > 0)) return;
    switch (fillMethod) {
        case FillMethod::Horizontal: {
            bool fromRight = fillOrigin == 1;
            Rect sr{fromRight ? full.width * (1 - amount) : 0, 0, full.width * amount, full.height};
            Rect lr{fromRight ? dr.x + dr.width * (1 - amount) : dr.x, dr.y, dr.width * amount, dr.height};
            EmitRegion(parts, v, sr, lr, color);
            break;
        }
        case FillMethod::Vertical: {
            bool fromTop = fillOrigin == 1;
            Rect sr{0, fromTop ? full.height * (1 - amount) : 0, full.width, full.height * amount};
            Rect lr{dr.x, fromTop ? dr.y + dr.height * (1 - amount) : dr.y, dr.width, dr.height * amount};
            EmitRegion(parts, v, sr, lr, color);
            break;
        }
        case FillMethod::Radial360:
            EmitRadial(parts, v, dr, color, amount, fillOrigin, fillClockwise);
            break;
    }
}

uint64_t Image::ContentStamp() const {
    uint64_t h = Mix(reinterpret_cast<uintptr_t>(sprite.get()), static_cast<uint64_t>(type));
    h = Mix(h, static_cast<uint64_t>(fillMethod));
    h = Mix(h, Bits(fillAmount));
    h = Mix(h, static_cast<uint64_t>(fillOrigin));
    h = Mix(h, fillClockwise);
    return Mix(h, preserveAspect);
}

void Image::SetNativeSize() {
    if (sprite && gameObject()) transform().SetSize(sprite->size);
}

std::string Image::spriteName() const {
    return sprite ? sprite->name : std::string();
}

void Image::Load(const Fields& f) {
    Graphic::Load(f);
    std::string path = f.String("sprite");
    if (!path.empty()) {
        if (!Resources::Resolve(path, {".png", ".svg"}).empty()) {
            sprite = Resources::LoadVectorSprite(path);
        } else if (size_t slash = path.rfind('/'); slash != std::string::npos && slash + 1 < path.size()) {
            // "Atlas/Name/spriteName": a sprite of the atlas folder.
            if (AtlasPtr atlas = Resources::LoadAtlas(path.substr(0, slash)))
                sprite = atlas->GetSprite(path.substr(slash + 1));
        }
        if (!sprite) f.Fault("Image: sprite '" + path + "' not found (neither a picture nor an atlas entry)");
    }
    // The prefab's "type" key names the component, so prefabs spell the image type "imageType".
    std::string t = f.String(f.Has("imageType") ? "imageType" : "type", "Simple");
    if (t == "Simple" || t == "Image") {
        type = Type::Simple;
    } else if (t == "Sliced") {
        type = Type::Sliced;
    } else if (t == "Filled") {
        type = Type::Filled;
    } else {
        f.Fault("Image: unknown type '" + t + "', using Simple");
    }
    std::string m = f.String("fillMethod", "Radial360");
    if (m == "Horizontal") {
        fillMethod = FillMethod::Horizontal;
    } else if (m == "Vertical") {
        fillMethod = FillMethod::Vertical;
    } else if (m == "Radial360") {
        fillMethod = FillMethod::Radial360;
    } else {
        f.Fault("Image: unknown fillMethod '" + m + "', using Radial360");
    }
    fillAmount = std::clamp(f.Number("fillAmount", fillAmount), 0.f, 1.f);
    fillOrigin = f.Int("fillOrigin", fillOrigin);
    if (fillOrigin < 0 || fillOrigin > 3) {
        f.Fault("Image: fillOrigin " + std::to_string(fillOrigin) + " out of range 0..3, using 0");
        fillOrigin = 0;
    }
    fillClockwise = f.Bool("fillClockwise", fillClockwise);
    preserveAspect = f.Bool("preserveAspect", preserveAspect);
    if (f.Bool("nativeSize", false)) SetNativeSize();
}

}  // namespace eng
