#include "engine/ui/ImageRaster.h"

#include <algorithm>
#include <cmath>

namespace eng {

void ImageRaster::Reset() {
    svg_ = nullptr;
    base_ = {};
    sharp_ = {};
    next_ = {};
    wanted_ = 0;
    tiles_.clear();
}

bool ImageRaster::Fill(Level& level, const Sprite& sprite, int c0, int c1, int r0, int r1, bool urgent) {
    bool changed = false;
    RasterCache& cache = RasterCache::Instance();
    for (int r = 0; r < level.grid.rows; ++r) {
        for (int c = 0; c < level.grid.cols; ++c) {
            RasterTilePtr& cell = level.cells[static_cast<size_t>(r) * level.grid.cols + c];
            bool wanted = c >= c0 && c <= c1 && r >= r0 && r <= r1;
            if (wanted && !cell) {
                cell = cache.Request(svg_, sprite.path, level.grid, c, r, urgent);
                if (cell) {
                    ++level.ready;
                    changed = true;
                }
            } else if (!wanted && cell) {  // scrolled away: back to the cache, which may keep it a while
                cell = nullptr;
                --level.ready;
                changed = true;
            }
        }
    }
    return changed;
}

bool ImageRaster::Update(const Sprite& sprite, float pxPerUnit, const Rect& visible) {
    if (sprite.vector != svg_) {
        bool had = !tiles_.empty();
        Reset();
        svg_ = sprite.vector;
        if (!svg_) return had;
    }
    const Vec2 picture = sprite.size;
    auto make = [&](int size, int tile) {
        Level l;
        l.grid = RasterLevel::Of(picture, size, tile);
        l.cells.resize(static_cast<size_t>(l.grid.cellCount()));
        return l;
    };
    const float px = pxPerUnit * std::max(picture.x, picture.y);  // screen pixels on the longer side
    wanted_ = RasterLevel::Bucket(px);
    bool changed = false;
    // A first draw as a dot (a layout's first pass before its window has a size) waits for a real
    // size: its raster would be a few pixels stretched over the picture on the next frames, while
    // the sharp one comes from the background. Nothing of a dot could be made out anyway.
    if (base_.grid.size == 0 && !(px >= kFirstDrawMin)) return false;
    if (base_.grid.size == 0) {
        // A large picture's first raster is as large as it is drawn, not a step up: it is drawn
        // once per picture and all of it is needed before the first frame.
        int size = wanted_ > 512 ? (static_cast<int>(std::ceil(px)) + 15) / 16 * 16 : wanted_;
        base_ = make(std::min(size, kBaseMax), RasterLevel::kWholeTile);
    }
    if (base_.ready < base_.grid.cellCount())
        changed |= Fill(base_, sprite, 0, base_.grid.cols - 1, 0, base_.grid.rows - 1, true);

    if (!(visible.width > 0 && visible.height > 0) || px <= base_.grid.size * 1.01f) {
        changed |= sharp_.ready > 0;
        sharp_ = {};
        next_ = {};
    } else {
        // Gather the wanted size in next_ while sharp_ (an older size) is drawn; pan within sharp_.
        bool current = sharp_.grid.size == wanted_;
        if (current) {
            next_ = {};
        } else if (next_.grid.size != wanted_) {
            next_ = make(wanted_, RasterLevel::kZoomTile);
        }
        Level& target = current ? sharp_ : next_;
        const RasterLevel& g = target.grid;
        float sx = g.width / picture.x, sy = g.height / picture.y;
        int x0 = static_cast<int>(std::floor(visible.x * sx));
        int x1 = static_cast<int>(std::ceil((visible.x + visible.width) * sx));
        int y0 = static_cast<int>(std::floor((picture.y - visible.y - visible.height) * sy));
        int y1 = static_cast<int>(std::ceil((picture.y - visible.y) * sy));
        const int tile = g.tile;
        int c0 = std::clamp(x0 / tile, 0, g.cols - 1), c1 = std::clamp((x1 - 1) / tile, c0, g.cols - 1);
        int r0 = std::clamp(y0 / tile, 0, g.rows - 1), r1 = std::clamp((y1 - 1) / tile, r0, g.rows - 1);
        bool filled = Fill(target, sprite, c0, c1, r0, r1, false);
        if (current) {
            changed |= filled;
        } else if (next_.ready == (c1 - c0 + 1) * (r1 - r0 + 1)) {
            sharp_ = std::move(next_);
            next_ = {};
            changed = true;
        }
    }
    if (changed) Rebuild(picture);
    return changed;
}

void ImageRaster::AddBase(Vec2 picture, const Rect& region) {
    for (const RasterTilePtr& t : base_.cells) {
        if (!t || !t->texture) continue;
        Rect d = base_.grid.ToPicture(picture, static_cast<float>(t->x), static_cast<float>(t->y),
                                      static_cast<float>(t->w), static_cast<float>(t->h));
        Rect i = Rect::Intersect(region, d);
        if (i.width < 1e-3f || i.height < 1e-3f) continue;
        Rect source{(i.x - d.x) / d.width * t->w, (d.y + d.height - (i.y + i.height)) / d.height * t->h,
                    i.width / d.width * t->w, i.height / d.height * t->h};
        tiles_.push_back({t->texture, source, i});
    }
}

void ImageRaster::Rebuild(Vec2 picture) {
    tiles_.clear();
    auto whole = [&](const RasterLevel& g, const RasterTilePtr& t) {
        if (!t->texture) return;  // wholly transparent
        float w = static_cast<float>(t->w), h = static_cast<float>(t->h);
        tiles_.push_back({t->texture,
                          {0, 0, w, h},
                          g.ToPicture(picture, static_cast<float>(t->x), static_cast<float>(t->y), w, h)});
    };
    if (sharp_.ready == 0) {
        for (const RasterTilePtr& t : base_.cells)
            if (t) whole(base_.grid, t);
        return;
    }
    // Sharp tiles where there are some; the rest from the base raster, in as few pieces as rows allow.
    const RasterLevel& g = sharp_.grid;
    const int tile = g.tile;
    auto at = [&](int c, int r) -> const RasterTilePtr& {
        return sharp_.cells[static_cast<size_t>(r) * g.cols + c];
    };
    auto rowHasTiles = [&](int r) {
        for (int c = 0; c < g.cols; ++c)
            if (at(c, r)) return true;
        return false;
    };
    for (int r = 0; r < g.rows;) {
        float top = static_cast<float>(r * tile);
        if (!rowHasTiles(r)) {
            int r2 = r;
            while (r2 < g.rows && !rowHasTiles(r2)) ++r2;
            float bottom = static_cast<float>(std::min(r2 * tile, g.height));
            AddBase(picture, g.ToPicture(picture, 0, top, static_cast<float>(g.width), bottom - top));
            r = r2;
            continue;
        }
        float h = static_cast<float>(std::min(tile, g.height - r * tile));
        for (int c = 0; c < g.cols;) {
            if (at(c, r)) {
                whole(g, at(c, r));
                ++c;
                continue;
            }
            int c2 = c;
            while (c2 < g.cols && !at(c2, r)) ++c2;
            float left = static_cast<float>(c * tile),
                  right = static_cast<float>(std::min(c2 * tile, g.width));
            AddBase(picture, g.ToPicture(picture, left, top, right - left, h));
            c = c2;
        }
        ++r;
    }
}

}  // namespace eng
