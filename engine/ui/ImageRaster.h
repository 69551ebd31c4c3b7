#pragma once
// The rasters an Image draws a vector sprite with: a base raster of the whole picture at the size it
// was first drawn (capped; not while it is drawn as a dot), waited for before its first frame, and, while it
// is drawn larger and on screen, sharper tiles of the visible part at the size it is drawn. A new size is
// gathered in the background and swapped in whole, so a zoom shows the previous raster until the sharper one
// is ready; parts without a sharp tile show the base one. tiles() is the composite, in the sprite's pixels,
// without overlaps (so translucent edges are not drawn twice).
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/resources/RasterCache.h"
#include "engine/resources/Sprite.h"

namespace eng {

class ImageRaster {
public:
    // The largest base raster (pixels on the longer side); larger sizes come as visible tiles.
    static constexpr int kBaseMax = 2048;
    // Smaller than this on its longer side, a picture not drawn yet is left undrawn.
    static constexpr float kFirstDrawMin = 4;

    // sprite is a vector sprite drawn at pxPerUnit screen pixels per sprite pixel, visible in
    // `visible` (sprite pixels, y up; empty: off screen). True when tiles() changed.
    bool Update(const Sprite& sprite, float pxPerUnit, const Rect& visible);
    const std::vector<SpriteTile>& tiles() const { return tiles_; }
    int baseSize() const { return base_.grid.size; }
    int sharpSize() const { return sharp_.ready > 0 ? sharp_.grid.size : 0; }
    int wantedSize() const { return wanted_; }
    // Lets every raster go.
    void Reset();

private:
    struct Level {
        RasterLevel grid;
        std::vector<RasterTilePtr> cells;  // by row, then column; null until ready
        int ready = 0;
    };
    bool Fill(Level& level, const Sprite& sprite, int c0, int c1, int r0, int r1, bool urgent);
    void Rebuild(Vec2 picture);
    void AddBase(Vec2 picture, const Rect& region);

    std::shared_ptr<const SvgRaster> svg_;
    Level base_, sharp_, next_;
    int wanted_ = 0;
    std::vector<SpriteTile> tiles_;
};

}  // namespace eng
