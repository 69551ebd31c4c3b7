#pragma once
// One raster size of a vector picture, cut into square tiles so that any size fits in textures and
// only the tiles on screen need pixels. Sizes come from a fixed ladder, so pictures drawn at
// nearby sizes share rasters and a pinch re-rasterises only when it crosses a step.
#include <algorithm>
#include <cmath>

#include "engine/core/Math.h"

namespace eng {

struct RasterLevel {
    static constexpr int kMax = 16384;  // pixels on the longer side
    static constexpr int kSmallest = 16;

    int size = 0;  // pixels on the picture's longer side; 0: no level
    int width = 0, height = 0;
    int cols = 0, rows = 0;
    // Tile side. A whole first raster comes in large tiles (each tile parses the whole SVG again);
    // a zoomed one in small tiles, so that it keeps little more than what is on screen.
    static constexpr int kWholeTile = 512, kZoomTile = 256;
    int tile = kZoomTile;

    // The smallest ladder size (steps of the fourth root of 2 from 16) that is at least px, so a
    // raster is never enlarged nor drawn more than 1.19 times smaller than it is (a fifth of its
    // pixels wasted at most, four steps from zoom 1 to 2).
    static int Bucket(float px) {
        for (int k = 0;; ++k) {
            int s = static_cast<int>(std::lround(kSmallest * std::exp2(k / 4.0)));
            if (s >= kMax) return kMax;
            if (s * 1.01f >= px) return s;  // 1% slack: a picture drawn at exactly a step stays on it
        }
    }

    static RasterLevel Of(Vec2 picture, int size, int tile) {
        RasterLevel l;
        l.tile = std::max(tile, 1);
        float longer = std::max(picture.x, picture.y);
        if (size <= 0 || !(longer > 0)) return l;
        l.size = size;
        l.width = std::max(1, static_cast<int>(std::lround(picture.x * size / longer)));
        l.height = std::max(1, static_cast<int>(std::lround(picture.y * size / longer)));
        l.cols = (l.width + l.tile - 1) / l.tile;
        l.rows = (l.height + l.tile - 1) / l.tile;
        return l;
    }

    int cellCount() const { return cols * rows; }
    // A tile's pixels within the level, y down.
    void Cell(int col, int row, int& x, int& y, int& w, int& h) const {
        x = col * tile;
        y = row * tile;
        w = std::min(tile, width - x);
        h = std::min(tile, height - y);
    }
    // Pixels x, y, w, h (y down) as a rectangle of the picture's own pixels (y up from the bottom).
    Rect ToPicture(Vec2 picture, float x, float y, float w, float h) const {
        float ux = picture.x / width, uy = picture.y / height;
        return {x * ux, picture.y - (y + h) * uy, w * ux, h * uy};
    }
};

}  // namespace eng
