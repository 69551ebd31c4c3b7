#include "engine/ui/MeshClip.h"

namespace eng::MeshClip {

namespace {
// Keeps the side of one rectangle edge: axis 0 x, 1 y; keepGreater keeps values >= limit.
void ClipEdge(const std::vector<Vec2>& in, std::vector<Vec2>& out, int axis, float limit, bool keepGreater) {
    out.clear();
    size_t n = in.size();
    if (n == 0) return;
    auto inside = [&](Vec2 p) {
        float v = axis == 0 ? p.x : p.y;
        return keepGreater ? v >= limit : v <= limit;
    };
    for (size_t i = 0; i < n; ++i) {
        Vec2 a = in[i], b = in[(i + 1) % n];
        bool ia = inside(a), ib = inside(b);
        if (ia) out.push_back(a);
        if (ia != ib) {
            float va = axis == 0 ? a.x : a.y, vb = axis == 0 ? b.x : b.y;
            float t = (limit - va) / (vb - va);
            Vec2 p = Vec2::Lerp(a, b, t);
            (axis == 0 ? p.x : p.y) = limit;  // exact on the edge, so neighbours share vertices
            out.push_back(p);
        }
    }
}
}  // namespace

void ClipToRect(std::vector<Vec2>& polygon, const Rect& r, std::vector<Vec2>& scratch) {
    ClipEdge(polygon, scratch, 0, r.x, true);
    ClipEdge(scratch, polygon, 0, r.x + r.width, false);
    ClipEdge(polygon, scratch, 1, r.y, true);
    ClipEdge(scratch, polygon, 1, r.y + r.height, false);
}

}  // namespace eng::MeshClip
