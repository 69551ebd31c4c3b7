#pragma once
// Draws less of a frame's list without changing a pixel: what no pixel of the frame shows is left
// out (outside the screen or its clip, wholly transparent, under later opaque draws, or a fill of
// the clear colour over a cleared screen), quads are cut to the parts that show, a first opaque
// fill of the whole screen becomes the frame's clear, quads that are opaque everywhere they draw
// are drawn without blending, and draws of one texture join into one command where nothing drawn
// between them touches their pixels.
//
// Pixels are taken as the rasteriser takes them: a triangle covers the pixels whose centres lie in
// it. Where the screen is scaled (a window smaller than the screen), each box keeps a pixel of
// margin. Quads are pairs of triangles over four corners that map texture coordinates linearly
// with one colour; anything else is kept whole unless it lies wholly out of sight.
#include <cstdint>
#include <vector>

#include "engine/render/DrawList.h"

namespace eng {

// How the list's screen pixels land on the target's pixels.
struct CullView {
    int width = 0, height = 0;     // the target, in its own pixels
    float scaleX = 1, scaleY = 1;  // list pixels to target pixels
    float offsetX = 0, offsetY = 0;
};

struct CullStats {
    int drawsIn = 0, drawsOut = 0;       // quads and meshes
    double pixelsIn = 0, pixelsOut = 0;  // their boxes on the target (within the screen)
    int unblended = 0;                   // drawn without blending
    int commands = 0;                    // commands out (draws of one texture, clip and blending)
    bool cleared = false;                // the first draw became the target's clear
};

class DrawCuller {
public:
    // out gets what to draw of in (out's vertices and commands; the textures stay in's). clear:
    // the packed colour every pixel holds before the list is drawn, when it is one (the frame's
    // clear colour and nothing drawn yet).
    void Cull(const DrawList& in, const CullView& view, const uint32_t* clear, DrawList& out);
    const CullStats& stats() const { return stats_; }
    // The colour the target is to be cleared to before out is drawn, when the list's first draw
    // was an opaque fill of all of it (left out of out); null otherwise.
    const uint32_t* clearTo() const { return clearTo_ ? &clearColor_ : nullptr; }

    // The parts of a list as the culler sees them.
    struct Box {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // target pixels, x1 and y1 past the end
        bool empty() const { return x1 <= x0 || y1 <= y0; }
        double area() const { return empty() ? 0 : double(x1 - x0) * double(y1 - y0); }
    };
    struct V2 {
        float x, y;
    };
    struct Piece {
        size_t command = 0;
        uint32_t first = 0, count = 0;  // indices within the input list
        bool quad = false;              // four corners, one colour, texture coordinates linear
        bool aligned = false;           // a quad with sides along the screen's axes
        int corner[4] = {};             // quad corners in order around: p, s1, q, s2
        // A quad's points are P0 + a E1 + b E2 for a, b in [a0, a1] x [b0, b1]; its texture
        // coordinates UV0 + a D1 + b D2.
        V2 p0{}, e1{}, e2{}, uv0{}, d1{}, d2{};
        float a0 = 0, a1 = 1, b0 = 0, b1 = 1;
        uint32_t color = 0;
        bool transparent = false;  // every vertex has alpha 0
        Box seen;                  // target pixels it may touch, before anything later hides them
        Box visible;               // what is left once later opaque draws are taken away (its bounds)
        uint32_t rectFirst = 0, rectCount = 0;  // the parts left, as disjoint boxes in rects_
        Box cover;                              // target pixels it paints opaque (empty: none)
        Box box;                                // what it would touch drawn as it is, within its clip
        bool keep = true, blend = true, cut = false;
        bool scissor = false;  // cut by a clip rectangle round its visible box instead
        Box drawn;             // the pixels its output may touch
        int next = -1;         // the next piece of its batch
    };

private:
    void Collect(const DrawList& in);
    void Prepare(Piece& p, const DrawList& in, const CullView& view);
    void Occlude(Piece& p);
    void AddOccluder(Box b);
    struct Range {
        float a0, a1, b0, b1;
        bool cut;
    };
    Range CutTo(const Piece& p, const Box& b) const;
    void Emit(const Piece& p, const DrawList& in, DrawList& out);
    void EmitQuad(const Piece& p, const Range& r, bool blend, const DrawList& in, DrawList& out);
    ClipRect ClipOf(const Piece& p, const ClipRect& own) const;
    void EmitWhole(const Piece& p, bool blend, const DrawList& in, DrawList& out);

    std::vector<Piece> pieces_;
    std::vector<Box> occluders_;
    std::vector<Box> rects_, scratch_;
    // Runs of pieces drawn as one command: a piece joins an earlier run of its texture, clip and
    // blending when nothing drawn in between touches its pixels.
    struct Batch {
        const Texture* texture;
        ClipRect clip;
        bool blend;
        int first, last;
    };
    void Batches(const DrawList& in);
    std::vector<Batch> batches_;
    std::vector<int> remap_;  // a whole piece's vertices: old index to new
    CullStats stats_;
    float margin_ = 0;  // target pixels of doubt around each box (scaled views)
    CullView view_;
    bool clearTo_ = false;
    uint32_t clearColor_ = 0;
};

}  // namespace eng
