#include "engine/render/TexelCoverage.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace eng {

namespace {

// The longest run of opaque texels of a row.
struct Run {
    int x0 = 0, x1 = 0;
};

}  // namespace

TexelCoverage MeasureCoverage(const uint8_t* rgba, int width, int height, int pitch) {
    TexelCoverage c;
    if (!rgba || width <= 0 || height <= 0 || pitch < width * 4) return c;
    c.known = true;
    int vx0 = width, vy0 = height, vx1 = 0, vy1 = 0;
    std::vector<Run> runs(static_cast<size_t>(height));
    for (int y = 0; y < height; ++y) {
        const uint8_t* a = rgba + static_cast<ptrdiff_t>(y) * pitch + 3;
        int first = -1, last = -1;
        Run best, cur;
        for (int x = 0; x < width; ++x) {
            const uint8_t alpha = a[x * 4];
            if (alpha != 0) {
                if (first < 0) first = x;
                last = x;
            }
            if (alpha == 255) {
                if (cur.x1 != x) cur.x0 = x;
                cur.x1 = x + 1;
                if (cur.x1 - cur.x0 > best.x1 - best.x0) best = cur;
            }
        }
        runs[static_cast<size_t>(y)] = best;
        if (first >= 0) {
            vx0 = std::min(vx0, first);
            vx1 = std::max(vx1, last + 1);
            vy0 = std::min(vy0, y);
            vy1 = y + 1;
        }
    }
    if (vx1 > vx0) c.visible = {vx0, vy0, vx1, vy1};

    // The opaque box: rows grown from the middle one, each step taking the neighbour that keeps
    // the larger box, the best box seen kept. Right for the convex shapes art is made of.
    const int mid = height / 2;
    int top = mid, bottom = mid + 1;
    Run span = runs[static_cast<size_t>(mid)];
    TexelBox best;
    auto consider = [&] {
        TexelBox b{span.x0, top, span.x1, bottom};
        if (b.area() > best.area()) best = b;
    };
    consider();
    while (span.x1 > span.x0 && (top > 0 || bottom < height)) {
        auto with = [&](int row) {
            const Run r = runs[static_cast<size_t>(row)];
            return Run{std::max(span.x0, r.x0), std::min(span.x1, r.x1)};
        };
        Run up = top > 0 ? with(top - 1) : Run{}, down = bottom < height ? with(bottom) : Run{};
        if (up.x1 - up.x0 >= down.x1 - down.x0) {
            span = up;
            --top;
        } else {
            span = down;
            ++bottom;
        }
        consider();
    }
    c.opaque = best;
    return c;
}

}  // namespace eng
