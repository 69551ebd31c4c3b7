#pragma once
// An SVG picture kept as text and rasterised on demand at any size, whole or one region at a time.
// A region is drawn by rewriting the root's viewBox and size (the rasteriser honours the viewBox's
// origin), so a tile of a huge raster costs only the tile's pixels. Rasterise runs on any thread.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace eng {

class SvgRaster {
public:
    // Null, with the fault in error, when text has no <svg> root or no size (width/height or viewBox).
    static std::shared_ptr<const SvgRaster> Parse(std::string_view text, std::string& error);

    // The picture's own size in pixels: its width and height, else its viewBox's.
    Vec2 size() const { return size_; }
    // A hash of the whole text: rasters cached on disk are valid only for the same source.
    uint64_t contentHash() const { return contentHash_; }

    // Pixels [x, x + w) x [y, y + h) (y down) of the picture drawn at levelW x levelH, as RGBA rows
    // (straight alpha, pitch w * 4). False, with the fault in error, when it cannot be drawn.
    bool Rasterise(int levelW, int levelH, int x, int y, int w, int h, std::vector<uint8_t>& rgba,
                   std::string& error) const;

private:
    std::string head_;   // the text up to and including "<svg"
    std::string attrs_;  // the root's attributes other than the ones Rasterise writes
    std::string tail_;   // from the root tag's end on
    Rect viewBox_;       // user units, y down
    Vec2 size_;
    uint64_t contentHash_ = 0;
};

}  // namespace eng
