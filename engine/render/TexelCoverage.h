#pragma once
// Which texels of a picture show: the box of those not wholly transparent, and a box of texels all
// fully opaque. The renderer uses them to skip and cut draws without changing a pixel.
#include <cstdint>

namespace eng {

struct TexelBox {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // texels, y down, x1 and y1 past the end
    bool empty() const { return x1 <= x0 || y1 <= y0; }
    long long area() const { return empty() ? 0 : static_cast<long long>(x1 - x0) * (y1 - y0); }
    bool operator==(const TexelBox&) const = default;
};

struct TexelCoverage {
    bool known = false;  // not measured: every texel may show, none is taken as opaque
    TexelBox visible;    // alpha > 0 somewhere inside, 0 everywhere outside; empty: nothing shows
    TexelBox opaque;     // alpha 255 everywhere inside (a large one, not always the largest)
    bool operator==(const TexelCoverage&) const = default;
};

// Measures RGBA pixels (rows top to bottom, pitch bytes apart). Cheap enough for every texture
// made: one pass over the alpha bytes.
TexelCoverage MeasureCoverage(const uint8_t* rgba, int width, int height, int pitch);

}  // namespace eng
