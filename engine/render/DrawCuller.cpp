#include "engine/render/DrawCuller.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

constexpr float kEps = 1.0f / 256;  // below the rasteriser's sub-pixel step
constexpr size_t kMaxOccluders = 32;
constexpr size_t kMaxParts = 8;
constexpr int kMaxLooks = 64;  // pieces a piece is checked against when it moves back to join a run       //
                               // boxes a draw's visible part may be cut into
constexpr double kMinHidden = 1024;  // pixels a cut must save to be worth more pieces

using V2 = DrawCuller::V2;

V2 Pos(const Vertex& v) {
    return {v.x, v.y};
}
V2 Uv(const Vertex& v) {
    return {v.u, v.v};
}
bool Near(float a, float b, float tol) {
    return std::fabs(a - b) <= tol;
}
uint32_t Packed(const Vertex& v) {
    return uint32_t(v.r) | uint32_t(v.g) << 8 | uint32_t(v.b) << 16 | uint32_t(v.a) << 24;
}

}  // namespace

void DrawCuller::Collect(const DrawList& in) {
    pieces_.clear();
    const auto nVertices = static_cast<long long>(in.vertices.size());
    for (size_t c = 0; c < in.commands.size(); ++c) {
        const DrawCommand& cmd = in.commands[c];
        if (cmd.indexCount == 0 || cmd.indexCount % 3 != 0 || cmd.firstIndex > in.indices.size() ||
            cmd.indexCount > in.indices.size() - cmd.firstIndex)
            continue;  // the renderer reports these
        const int* idx = in.indices.data() + cmd.firstIndex;
        bool bad = false;
        for (uint32_t i = 0; i < cmd.indexCount && !bad; ++i) bad = idx[i] < 0 || idx[i] >= nVertices;
        if (bad) continue;  // the renderer reports these too
        uint32_t i = 0;
        while (i < cmd.indexCount) {
            Piece p;
            p.command = c;
            p.first = cmd.firstIndex + i;
            if (i + 6 <= cmd.indexCount) {
                const int* t = idx + i;
                int shared[2], ns = 0, q = -1, pc = -1;
                for (int k = 3; k < 6; ++k) {
                    if ((t[k] == t[0] || t[k] == t[1] || t[k] == t[2]) && ns < 2)
                        shared[ns++] = t[k];
                    else
                        q = t[k];
                }
                bool distinct = t[0] != t[1] && t[1] != t[2] && t[0] != t[2] && t[3] != t[4] &&
                                t[4] != t[5] && t[3] != t[5];
                if (distinct && ns == 2 && q >= 0) {
                    for (int k = 0; k < 3; ++k)
                        if (t[k] != shared[0] && t[k] != shared[1]) pc = t[k];
                }
                if (pc >= 0 && pc != q) {
                    const Vertex &vp = in.vertices[size_t(pc)], &vs1 = in.vertices[size_t(shared[0])],
                                 &vq = in.vertices[size_t(q)], &vs2 = in.vertices[size_t(shared[1])];
                    const V2 P = Pos(vp), S1 = Pos(vs1), Q = Pos(vq), S2 = Pos(vs2);
                    const V2 A = Uv(vp), B = Uv(vs1), C = Uv(vq), D = Uv(vs2);
                    const float span = std::max({std::fabs(S1.x - P.x), std::fabs(S1.y - P.y),
                                                 std::fabs(S2.x - P.x), std::fabs(S2.y - P.y), 1.0f});
                    const float tol = span * 1e-5f;
                    const bool parallelogram =
                        Near(P.x + Q.x, S1.x + S2.x, tol) && Near(P.y + Q.y, S1.y + S2.y, tol);
                    const bool linearUv =
                        Near(A.x + C.x, B.x + D.x, 1e-5f) && Near(A.y + C.y, B.y + D.y, 1e-5f);
                    const uint32_t col = Packed(vp);
                    const bool oneColor = Packed(vs1) == col && Packed(vq) == col && Packed(vs2) == col;
                    const bool finite = std::isfinite(P.x + P.y + S1.x + S1.y + Q.x + Q.y + S2.x + S2.y) &&
                                        std::isfinite(A.x + A.y + B.x + B.y + C.x + C.y + D.x + D.y);
                    if (finite && parallelogram && linearUv && oneColor) {
                        p.quad = true;
                        p.count = 6;
                        p.corner[0] = pc;
                        p.corner[1] = shared[0];
                        p.corner[2] = q;
                        p.corner[3] = shared[1];
                        p.p0 = P;
                        p.e1 = {S1.x - P.x, S1.y - P.y};
                        p.e2 = {S2.x - P.x, S2.y - P.y};
                        p.uv0 = A;
                        p.d1 = {B.x - A.x, B.y - A.y};
                        p.d2 = {D.x - A.x, D.y - A.y};
                        // Along the axes to the last bit, so that cut sides keep their lines.
                        p.aligned = (P.y == S1.y && S2.y == Q.y && P.x == S2.x && S1.x == Q.x &&
                                     P.x != S1.x && P.y != S2.y) ||
                                    (P.x == S1.x && S2.x == Q.x && P.y == S2.y && S1.y == Q.y &&
                                     P.y != S1.y && P.x != S2.x);
                        p.color = col;
                        p.transparent = vp.a == 0;
                        pieces_.push_back(p);
                        i += 6;
                        continue;
                    }
                }
            }
            // Not a quad: this triangle and the next ones up to the next quad, kept whole.
            p.count = 3;
            i += 3;
            while (i + 3 <= cmd.indexCount) {
                const int* t = idx + i;
                // A quad starting here ends the run.
                if (i + 6 <= cmd.indexCount) {
                    int sharedCount = 0;
                    for (int k = 3; k < 6; ++k) sharedCount += t[k] == t[0] || t[k] == t[1] || t[k] == t[2];
                    if (sharedCount == 2) break;
                }
                p.count += 3;
                i += 3;
            }
            pieces_.push_back(p);
        }
    }
}

void DrawCuller::Prepare(Piece& p, const DrawList& in, const CullView& view) {
    // Far off the screen is as good as anywhere off it, and keeps the pixel numbers in range.
    auto bound = [](float v) { return std::clamp(v, -1e7f, 1e7f); };
    auto tx = [&](float x) { return bound(x * view.scaleX + view.offsetX); };
    auto ty = [&](float y) { return bound(y * view.scaleY + view.offsetY); };
    const float m = margin_;
    auto touched = [&](float x0, float y0, float x1, float y1) {
        return Box{static_cast<int>(std::ceil(std::min(x0, x1) - 0.5f - kEps - m)),
                   static_cast<int>(std::ceil(std::min(y0, y1) - 0.5f - kEps - m)),
                   static_cast<int>(std::floor(std::max(x0, x1) - 0.5f + kEps + m)) + 1,
                   static_cast<int>(std::floor(std::max(y0, y1) - 0.5f + kEps + m)) + 1};
    };
    auto covered = [&](float x0, float y0, float x1, float y1) {
        return Box{static_cast<int>(std::ceil(std::min(x0, x1) - 0.5f + kEps + m)),
                   static_cast<int>(std::ceil(std::min(y0, y1) - 0.5f + kEps + m)),
                   static_cast<int>(std::floor(std::max(x0, x1) - 0.5f - kEps - m)) + 1,
                   static_cast<int>(std::floor(std::max(y0, y1) - 0.5f - kEps - m)) + 1};
    };
    auto meet = [](Box a, const Box& b) {
        a.x0 = std::max(a.x0, b.x0);
        a.y0 = std::max(a.y0, b.y0);
        a.x1 = std::min(a.x1, b.x1);
        a.y1 = std::min(a.y1, b.y1);
        return a;
    };
    const DrawCommand& cmd = in.commands[p.command];
    Box screen{0, 0, view.width, view.height};
    Box clipSeen = screen, clipCover = screen;
    if (cmd.clip.enabled()) {
        const float cx0 = tx(float(cmd.clip.x)), cy0 = ty(float(cmd.clip.y));
        const float cx1 = tx(float(cmd.clip.x + std::max(0, cmd.clip.w)));
        const float cy1 = ty(float(cmd.clip.y + std::max(0, cmd.clip.h)));
        clipSeen = meet(screen, {int(std::floor(cx0 - m)), int(std::floor(cy0 - m)), int(std::ceil(cx1 + m)),
                                 int(std::ceil(cy1 + m))});
        clipCover = meet(screen, {int(std::ceil(cx0 + m)), int(std::ceil(cy0 + m)), int(std::floor(cx1 - m)),
                                  int(std::floor(cy1 - m))});
    }
    const Texture* tex = cmd.texture;
    const TexelCoverage* cov = tex && tex->coverage().known ? &tex->coverage() : nullptr;

    if (!p.quad) {
        float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
        bool anyAlpha = false, finite = true;
        for (uint32_t i = 0; i < p.count; ++i) {
            const Vertex& v = in.vertices[size_t(in.indices[p.first + i])];
            finite = finite && std::isfinite(v.x) && std::isfinite(v.y);
            x0 = std::min(x0, tx(v.x));
            x1 = std::max(x1, tx(v.x));
            y0 = std::min(y0, ty(v.y));
            y1 = std::max(y1, ty(v.y));
            anyAlpha = anyAlpha || v.a > 0;
        }
        // A broken mesh is left to the rasteriser, whole.
        p.seen = finite ? meet(touched(x0, y0, x1, y1), clipSeen) : clipSeen;
        p.box = p.seen;
        if (!anyAlpha || (cov && cov->visible.empty())) p.seen = {};
        p.visible = p.seen;
        return;
    }

    // The part of [a0, a1] x [b0, b1] whose texture coordinates fall in a texel box, when the
    // quad's axes follow the texture's (false otherwise, the range left alone).
    const float tw = tex ? float(tex->width()) : 1, th = tex ? float(tex->height()) : 1;
    auto keepTexels = [&](float u0, float v0, float u1, float v1, float& a0, float& a1, float& b0,
                          float& b1) {
        // u = uv0.x + a d1.x + b d2.x, v = uv0.y + a d1.y + b d2.y: one of a, b drives each.
        auto limit = [](float base, float d, float lo, float hi, float& t0, float& t1) {
            if (d == 0) {
                if (base < lo || base > hi) t1 = t0 - 1;
                return;
            }
            float s0 = (lo - base) / d, s1 = (hi - base) / d;
            if (s0 > s1) std::swap(s0, s1);
            t0 = std::max(t0, s0);
            t1 = std::min(t1, s1);
        };
        const float ul = u0 / tw, uh = u1 / tw, vl = v0 / th, vh = v1 / th;
        if (p.d1.y == 0 && p.d2.x == 0) {
            limit(p.uv0.x, p.d1.x, ul, uh, a0, a1);
            limit(p.uv0.y, p.d2.y, vl, vh, b0, b1);
            return true;
        }
        if (p.d1.x == 0 && p.d2.y == 0) {
            limit(p.uv0.y, p.d1.y, vl, vh, a0, a1);
            limit(p.uv0.x, p.d2.x, ul, uh, b0, b1);
            return true;
        }
        return false;
    };
    auto boxOf = [&](float a0, float a1, float b0, float b1, bool cover) {
        float xs[4], ys[4];
        const float as[4] = {a0, a1, a1, a0}, bs[4] = {b0, b0, b1, b1};
        for (int k = 0; k < 4; ++k) {
            xs[k] = tx(p.p0.x + as[k] * p.e1.x + bs[k] * p.e2.x);
            ys[k] = ty(p.p0.y + as[k] * p.e1.y + bs[k] * p.e2.y);
        }
        const float x0 = *std::min_element(xs, xs + 4), x1 = *std::max_element(xs, xs + 4);
        const float y0 = *std::min_element(ys, ys + 4), y1 = *std::max_element(ys, ys + 4);
        return cover ? covered(x0, y0, x1, y1) : touched(x0, y0, x1, y1);
    };

    if (p.transparent || (cov && cov->visible.empty())) {
        p.seen = {};
        p.visible = p.seen;
        return;
    }
    // Texels with alpha 0 all round add nothing (a sample reads the 2 x 2 texels around it): the
    // quad is trimmed to the visible ones with a texel to spare.
    Box trimmed = boxOf(p.a0, p.a1, p.b0, p.b1, false);
    p.box = meet(trimmed, clipSeen);
    if (cov) {
        const TexelBox& v = cov->visible;
        float a0 = p.a0, a1 = p.a1, b0 = p.b0, b1 = p.b1;
        if (keepTexels(float(v.x0) - 1.5f, float(v.y0) - 1.5f, float(v.x1) + 1.5f, float(v.y1) + 1.5f, a0, a1,
                       b0, b1)) {
            if (a1 <= a0 || b1 <= b0) {
                p.seen = {};
                p.visible = p.seen;
                return;
            }
            // A turned quad keeps its corners (its cut sides could not keep the old sides' lines
            // to the last bit, and a pixel centre on such a line may change sides): the scissor
            // box does its cutting.
            trimmed = boxOf(a0, a1, b0, b1, false);
            if (p.aligned && (a0 > p.a0 || a1 < p.a1 || b0 > p.b0 || b1 < p.b1)) {
                p.a0 = a0;
                p.a1 = a1;
                p.b0 = b0;
                p.b1 = b1;
                p.cut = true;
            }
        }
    }
    p.seen = meet(trimmed, clipSeen);
    p.visible = p.seen;

    // Opaque where every sample reads opaque texels (the 2 x 2 around it; past the texture's own
    // edges it reads the edge texels again) under an opaque colour.
    if ((p.color >> 24) != 255) return;
    float a0 = p.a0, a1 = p.a1, b0 = p.b0, b1 = p.b1;
    if (cov) {
        const TexelBox& o = cov->opaque;
        if (o.empty()) return;
        const float inset = 0.5f + 1.0f / 64;
        const float u0 = o.x0 == 0 ? -1e9f : float(o.x0) + inset,
                    u1 = o.x1 == tex->width() ? 1e9f : float(o.x1) - inset;
        const float v0 = o.y0 == 0 ? -1e9f : float(o.y0) + inset,
                    v1 = o.y1 == tex->height() ? 1e9f : float(o.y1) - inset;
        if (!keepTexels(u0, v0, u1, v1, a0, a1, b0, b1)) return;
        if (a1 <= a0 || b1 <= b0) return;
        p.blend = !(a0 <= p.a0 && a1 >= p.a1 && b0 <= p.b0 && b1 >= p.b1);
    } else if (tex) {
        return;  // nothing known of its texels
    } else {
        p.blend = false;
    }
    if (p.aligned) p.cover = meet(boxOf(a0, a1, b0, b1, true), clipCover);
}

void DrawCuller::Occlude(Piece& p) {
    // What is left of the box once each later opaque box is taken away: a few disjoint boxes (a
    // box less another is at most four: the bands above and below, the parts left and right).
    p.rectFirst = static_cast<uint32_t>(rects_.size());
    p.rectCount = 0;
    if (p.visible.empty()) return;
    rects_.push_back(p.visible);
    auto overlaps = [](const Box& a, const Box& b) {
        return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
    };
    for (const Box& o : occluders_) {
        const size_t first = p.rectFirst, n = rects_.size() - first;
        double hidden = 0;
        long grow = 0;  // parts it would add
        for (size_t i = first; i < rects_.size(); ++i) {
            const Box& r = rects_[i];
            if (!overlaps(r, o)) continue;
            hidden += double(std::min(r.x1, o.x1) - std::max(r.x0, o.x0)) *
                      double(std::min(r.y1, o.y1) - std::max(r.y0, o.y0));
            grow += long(o.y0 > r.y0) + long(o.y1 < r.y1) + long(o.x0 > r.x0) + long(o.x1 < r.x1) - 1;
        }
        if (hidden == 0) continue;
        // Drawing a few hidden pixels costs less than the extra pieces; past a few parts the
        // rest is drawn under the occluder (the picture is the same either way).
        if (long(n) + grow > long(kMaxParts) || (grow > 0 && hidden < kMinHidden)) continue;
        scratch_.clear();
        for (size_t i = first; i < rects_.size(); ++i) {
            const Box r = rects_[i];
            if (!overlaps(r, o)) {
                scratch_.push_back(r);
                continue;
            }
            const int y0 = std::max(r.y0, o.y0), y1 = std::min(r.y1, o.y1);
            if (o.y0 > r.y0) scratch_.push_back({r.x0, r.y0, r.x1, o.y0});
            if (o.y1 < r.y1) scratch_.push_back({r.x0, o.y1, r.x1, r.y1});
            if (o.x0 > r.x0) scratch_.push_back({r.x0, y0, o.x0, y1});
            if (o.x1 < r.x1) scratch_.push_back({o.x1, y0, r.x1, y1});
        }
        rects_.resize(first);
        rects_.insert(rects_.end(), scratch_.begin(), scratch_.end());
        if (scratch_.empty()) break;
    }
    p.rectCount = static_cast<uint32_t>(rects_.size() - p.rectFirst);
    Box bounds{};
    for (uint32_t i = 0; i < p.rectCount; ++i) {
        const Box& r = rects_[p.rectFirst + i];
        bounds = i == 0 ? r
                        : Box{std::min(bounds.x0, r.x0), std::min(bounds.y0, r.y0), std::max(bounds.x1, r.x1),
                              std::max(bounds.y1, r.y1)};
    }
    p.visible = bounds;
}

void DrawCuller::AddOccluder(Box b) {
    if (b.empty()) return;
    // Neighbours that make one box together (the tiles of a large picture) are merged, so that
    // what lies under several of them is seen to be hidden.
    bool merged = true;
    while (merged) {
        merged = false;
        for (size_t i = 0; i < occluders_.size(); ++i) {
            Box& o = occluders_[i];
            const bool inside = o.x0 <= b.x0 && o.x1 >= b.x1 && o.y0 <= b.y0 && o.y1 >= b.y1;
            if (inside) return;
            const bool holds = b.x0 <= o.x0 && b.x1 >= o.x1 && b.y0 <= o.y0 && b.y1 >= o.y1;
            const bool rows = o.y0 == b.y0 && o.y1 == b.y1 && o.x0 <= b.x1 && b.x0 <= o.x1;
            const bool cols = o.x0 == b.x0 && o.x1 == b.x1 && o.y0 <= b.y1 && b.y0 <= o.y1;
            if (holds || rows || cols) {
                b = {std::min(o.x0, b.x0), std::min(o.y0, b.y0), std::max(o.x1, b.x1), std::max(o.y1, b.y1)};
                occluders_.erase(occluders_.begin() + static_cast<ptrdiff_t>(i));
                merged = true;
                break;
            }
        }
    }
    if (occluders_.size() < kMaxOccluders) {
        occluders_.push_back(b);
        return;
    }
    auto smallest = std::min_element(occluders_.begin(), occluders_.end(),
                                     [](const Box& x, const Box& y) { return x.area() < y.area(); });
    if (smallest->area() < b.area()) *smallest = b;
}

DrawCuller::Range DrawCuller::CutTo(const Piece& p, const Box& v) const {
    // The box's pixel edges back in list pixels, as ranges of a and b.
    const CullView& view = view_;
    Range r{p.a0, p.a1, p.b0, p.b1, p.cut};
    const float x0 = (float(v.x0) - view.offsetX) / view.scaleX,
                x1 = (float(v.x1) - view.offsetX) / view.scaleX;
    const float y0 = (float(v.y0) - view.offsetY) / view.scaleY,
                y1 = (float(v.y1) - view.offsetY) / view.scaleY;
    auto limit = [](float base, float d, float lo, float hi, float& t0, float& t1, bool& cut) {
        float s0 = (lo - base) / d, s1 = (hi - base) / d;
        if (s0 > s1) std::swap(s0, s1);
        if (s0 > t0 + 1e-6f) {
            t0 = s0;
            cut = true;
        }
        if (s1 < t1 - 1e-6f) {
            t1 = s1;
            cut = true;
        }
    };
    if (p.e1.y == 0) {
        limit(p.p0.x, p.e1.x, x0, x1, r.a0, r.a1, r.cut);
        limit(p.p0.y, p.e2.y, y0, y1, r.b0, r.b1, r.cut);
    } else {
        limit(p.p0.y, p.e1.y, y0, y1, r.a0, r.a1, r.cut);
        limit(p.p0.x, p.e2.x, x0, x1, r.b0, r.b1, r.cut);
    }
    return r;
}

void DrawCuller::Emit(const Piece& p, const DrawList& in, DrawList& out) {
    if (!p.quad || !p.aligned) {
        EmitWhole(p, p.blend, in, out);
        stats_.pixelsOut += p.visible.area();
        stats_.unblended += !p.blend;
        return;
    }
    // Each part left, cut to its box.
    for (uint32_t i = 0; i < p.rectCount; ++i) {
        const Box& v = rects_[p.rectFirst + i];
        stats_.pixelsOut += v.area();
        const Range r = CutTo(p, v);
        if (r.cut || p.rectCount > 1)
            EmitQuad(p, r, p.blend, in, out);
        else
            EmitWhole(p, p.blend, in, out);
    }
    stats_.unblended += !p.blend;
}

void DrawCuller::EmitQuad(const Piece& p, const Range& r, bool blend, const DrawList& in, DrawList& out) {
    const DrawCommand& src = in.commands[p.command];
    if (out.commands.empty() || out.commands.back().texture != src.texture ||
        !(out.commands.back().clip == src.clip) || out.commands.back().blend != blend)
        out.commands.push_back({src.texture, src.clip, static_cast<uint32_t>(out.indices.size()), 0, blend});
    DrawCommand& cmd = out.commands.back();
    const int base = static_cast<int>(out.vertices.size());
    // Corners (a, b) from the old corners: sides not cut keep their coordinates exactly (a pixel
    // centre on a side stays on the side it was).
    const Vertex* c[4];
    for (int k = 0; k < 4; ++k) c[k] = &in.vertices[size_t(p.corner[k])];
    auto lerp = [](const Vertex& from, const Vertex& to, float t, Vertex& v) {
        if (t == 0) return void(v = from);
        if (t == 1) return void(v = to);
        v.x = from.x + t * (to.x - from.x);
        v.y = from.y + t * (to.y - from.y);
        v.u = from.u + t * (to.u - from.u);
        v.v = from.v + t * (to.v - from.v);
    };
    const float as[4] = {r.a0, r.a1, r.a1, r.a0}, bs[4] = {r.b0, r.b0, r.b1, r.b1};
    for (int k = 0; k < 4; ++k) {
        // Along the side b = 0 (p to s1) and the side b = 1 (s2 to q), then across.
        Vertex lo = *c[0], hi = *c[0], v = *c[0];
        lerp(*c[0], *c[1], as[k], lo);
        lerp(*c[3], *c[2], as[k], hi);
        lerp(lo, hi, bs[k], v);
        out.vertices.push_back(v);
    }
    for (int k : {0, 1, 2, 0, 2, 3}) out.indices.push_back(base + k);
    cmd.indexCount += 6;
}

// A piece cut by the scissor draws through its visible box, in the target's coordinates.
ClipRect DrawCuller::ClipOf(const Piece& p, const ClipRect& own) const {
    if (!p.scissor) return own;
    return {p.visible.x0 - static_cast<int>(view_.offsetX), p.visible.y0 - static_cast<int>(view_.offsetY),
            p.visible.x1 - p.visible.x0, p.visible.y1 - p.visible.y0};
}

void DrawCuller::EmitWhole(const Piece& p, bool blend, const DrawList& in, DrawList& out) {
    const DrawCommand& src = in.commands[p.command];
    const ClipRect clip = ClipOf(p, src.clip);
    if (out.commands.empty() || out.commands.back().texture != src.texture ||
        !(out.commands.back().clip == clip) || out.commands.back().blend != blend)
        out.commands.push_back({src.texture, clip, static_cast<uint32_t>(out.indices.size()), 0, blend});
    DrawCommand& cmd = out.commands.back();
    // Its own vertices, in the order first used.
    const int* idx = in.indices.data() + p.first;
    auto [lo, hi] = std::minmax_element(idx, idx + p.count);
    remap_.assign(static_cast<size_t>(*hi - *lo + 1), -1);
    for (uint32_t i = 0; i < p.count; ++i) {
        int& now = remap_[static_cast<size_t>(idx[i] - *lo)];
        if (now < 0) {
            now = static_cast<int>(out.vertices.size());
            out.vertices.push_back(in.vertices[size_t(idx[i])]);
        }
        out.indices.push_back(now);
    }
    cmd.indexCount += p.count;
}

void DrawCuller::Cull(const DrawList& in, const CullView& view, const uint32_t* clear, DrawList& out) {
    out.vertices.clear();
    out.indices.clear();
    out.commands.clear();
    out.textures.clear();
    stats_ = {};
    view_ = view;
    clearTo_ = false;
    margin_ = (view.scaleX == 1 && view.scaleY == 1 && view.offsetX == std::floor(view.offsetX) &&
               view.offsetY == std::floor(view.offsetY))
                  ? 0.0f
                  : 1.0f;
    Collect(in);
    occluders_.clear();
    rects_.clear();
    // Back to front: what later draws hide is known before each draw is looked at.
    for (auto it = pieces_.rbegin(); it != pieces_.rend(); ++it) {
        Piece& p = *it;
        Prepare(p, in, view);
        stats_.drawsIn++;
        stats_.pixelsIn += p.seen.area();
        Occlude(p);
        p.keep = p.rectCount > 0;
        AddOccluder(p.cover);
    }
    size_t clearedBy = pieces_.size();
    if (clear) {
        // A first draw that paints every pixel of the target with one opaque colour is a clear
        // (much cheaper than drawing it), when list pixels are the target's.
        for (Piece& p : pieces_) {
            if (!p.keep) continue;
            const Box all{0, 0, view.width, view.height};
            if (margin_ == 0 && view.offsetX == 0 && view.offsetY == 0 && p.quad && p.aligned && !p.blend &&
                p.color != *clear &&  // the clear's own colour: left out below
                !in.commands[p.command].texture && p.cover.x0 <= all.x0 && p.cover.y0 <= all.y0 &&
                p.cover.x1 >= all.x1 && p.cover.y1 >= all.y1) {
                p.keep = false;
                clearTo_ = true;
                clearColor_ = p.color;
                clearedBy = static_cast<size_t>(&p - pieces_.data());
            }
            break;
        }
    }
    // A fill of the colour every pixel already holds changes nothing, when nothing before it
    // drew where it draws (hidden or not).
    const uint32_t* cleared = clearTo_ ? &clearColor_ : clear;
    if (cleared) {
        for (size_t i = 0; i < pieces_.size(); ++i) {
            Piece& p = pieces_[i];
            if (!p.keep || !p.quad || in.commands[p.command].texture || p.color != *cleared) continue;
            bool under = false;
            for (size_t j = 0; j < i && !under; ++j) {
                if (j == clearedBy) continue;  // the clear itself
                const Box& s = pieces_[j].seen;
                under = !s.empty() && s.x0 < p.seen.x1 && p.seen.x0 < s.x1 && s.y0 < p.seen.y1 &&
                        p.seen.y0 < s.y1;
            }
            if (!under) p.keep = false;
        }
    }
    for (Piece& p : pieces_) {
        if (!p.keep) continue;
        if (!(p.quad && p.aligned) && margin_ == 0 && p.visible.area() < p.box.area() * 0.9 &&
            p.box.area() - p.visible.area() > 2000) {
            p.scissor = true;  // cut by the clip rectangle instead (list pixels are target pixels here)
        }
        p.drawn = (p.quad && p.aligned) || p.scissor ? p.visible : p.box;
        stats_.drawsOut++;
    }
    Batches(in);
    for (const Batch& b : batches_)
        for (int i = b.first; i >= 0; i = pieces_[size_t(i)].next) Emit(pieces_[size_t(i)], in, out);
    stats_.commands = static_cast<int>(out.commands.size());
    stats_.cleared = clearTo_;
}

void DrawCuller::Batches(const DrawList& in) {
    batches_.clear();
    auto overlaps = [](const Box& a, const Box& b) {
        return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
    };
    for (size_t i = 0; i < pieces_.size(); ++i) {
        Piece& p = pieces_[i];
        if (!p.keep) continue;
        p.next = -1;
        const DrawCommand& cmd = in.commands[p.command];
        const ClipRect clip = ClipOf(p, cmd.clip);
        // Drawn pixels apart from each other's come out the same in either order: the piece moves
        // back past runs it does not touch to the last one it can join.
        int looked = 0;
        bool joined = false;
        for (size_t k = batches_.size(); k-- > 0;) {
            Batch& b = batches_[k];
            if (b.texture == cmd.texture && b.clip == clip && b.blend == p.blend) {
                pieces_[size_t(b.last)].next = static_cast<int>(i);
                b.last = static_cast<int>(i);
                joined = true;
                break;
            }
            bool touches = false;
            for (int j = b.first; j >= 0 && !touches; j = pieces_[size_t(j)].next) {
                touches = overlaps(pieces_[size_t(j)].drawn, p.drawn);
                ++looked;
            }
            if (touches || looked > kMaxLooks) break;
        }
        if (!joined)
            batches_.push_back({cmd.texture, clip, p.blend, static_cast<int>(i), static_cast<int>(i)});
    }
}

}  // namespace eng
