// The culled path against the naive one on the same lists: random scenes of opaque, transparent,
// soft-edged, rotated, clipped and tinted quads, loose triangles and backdrops must come out the
// same to 1/255 a channel, and the culler must really leave out what is hidden.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/DrawCuller.h"
#include "engine/render/Renderer.h"
#include "engine/render/TexelCoverage.h"

namespace eng {
namespace {

// Size in pixels of the headless target. The fixed scenes further down use coordinates up to 120
// by 110 and count on fitting inside it, so a smaller target would change their expected counts.
constexpr int kW = 160, kH = 120;

// Pictures of the kinds art has: opaque, opaque with a soft edge, a round shape with transparent
// corners, a transparent margin round a picture, a wholly transparent one.
std::vector<uint8_t> Picture(int kind, int w, int h) {
    // Tightly packed RGBA, four bytes a texel, so a row is w * 4 bytes long; callers pass that as
    // the stride.
    std::vector<uint8_t> px(size_t(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &px[(size_t(y) * w + x) * 4];
            // Red and green ramp from 0 to 255 across the picture, so a shifted or badly cut piece
            // shows up as a colour difference. The max keeps a picture one texel wide or high from
            // dividing by zero.
            p[0] = uint8_t(x * 255 / std::max(1, w - 1));
            p[1] = uint8_t(y * 255 / std::max(1, h - 1));
            p[2] = uint8_t((x * 7 + y * 13) % 256);
            int a = 255;
            // The texel's centre measured from the middle of the picture, as a fraction of its
            // size, between -0.5 and 0.5.
            const float dx = (x + 0.5f) / w - 0.5f, dy = (y + 0.5f) / h - 0.5f;
            if (kind == 1 && (x == 0 || y == 0 || x == w - 1 || y == h - 1)) a = 128;
            // Alpha is full up to a distance of 0.25 from the middle, as 0.25 * 4 * 255 = 255,
            // then falls to 0 at 0.5. The corners lie further out and clamp to 0.
            if (kind == 2) a = std::clamp(int((0.5f - std::sqrt(dx * dx + dy * dy)) * 4 * 255), 0, 255);
            // Inside the margin every third diagonal has alpha 90 and the others are opaque, so
            // the picture is visible throughout but has no large opaque area.
            if (kind == 3) a = (x < 3 || y < 2 || x >= w - 4 || y >= h - 3) ? 0 : (x + y) % 3 ? 255 : 90;
            if (kind == 4) a = 0;
            p[3] = uint8_t(a);
        }
    return px;
}

// Holds a headless renderer and one texture for each kind of Picture, at the index of its kind:
// textures_[0] is the opaque one, textures_[4] the wholly transparent one. Tests draw a list twice
// through Draw and hand both frames to Compare.
class DrawCullerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetConsoleEnabled(false);
        RendererOptions o;
        o.width = kW;
        o.height = kH;
        o.headless = true;
        renderer_ = Renderer::Create(o);
        // Skipping in SetUp keeps the test body from running, but TearDown still runs, with no
        // textures and a null renderer.
        if (!renderer_) GTEST_SKIP() << "no video";
        const int sizes[][2] = {{16, 16}, {9, 23}, {32, 12}, {20, 20}, {7, 7}};
        for (int kind = 0; kind < 5; ++kind) {
            const auto& s = sizes[kind];
            auto px = Picture(kind, s[0], s[1]);
            textures_.push_back(renderer_->CreateTexture(s[0], s[1], px.data(), s[0] * 4));
            ASSERT_NE(textures_.back(), nullptr);
        }
    }
    void TearDown() override {
        // The textures go first, so that none outlives the renderer that made it.
        textures_.clear();
        renderer_.reset();
        Log::SetConsoleEnabled(true);
    }
    CapturedFrame Draw(const DrawList& list, bool culled, Color clear) {
        // Culling is chosen before the frame begins, and the frame is captured after drawing but
        // before Present. Culling is left on at the end, whatever was asked for.
        renderer_->SetCulling(culled);
        renderer_->BeginFrame(clear);
        renderer_->Draw(list);
        CapturedFrame f;
        EXPECT_TRUE(renderer_->Capture(f));
        renderer_->Present();
        renderer_->SetCulling(true);
        return f;
    }
    // Largest difference of any channel, and where.
    static int Compare(const CapturedFrame& a, const CapturedFrame& b, std::string& where) {
        // 256 is more than two bytes can differ by, so frames of different size fail whatever the
        // tolerance.
        if (a.rgba.size() != b.rgba.size()) return 256;
        int worst = 0;
        for (size_t i = 0; i < a.rgba.size(); ++i) {
            const int d = std::abs(int(a.rgba[i]) - int(b.rgba[i]));
            if (d > worst) {
                worst = d;
                // Four bytes make a pixel: at a width of 160, byte 645 belongs to pixel 161,
                // reported as "1,1".
                const size_t px = i / 4;
                where = std::to_string(px % size_t(a.width)) + "," + std::to_string(px / size_t(a.width));
            }
        }
        return worst;
    }

    std::unique_ptr<Renderer> renderer_;
    std::vector<TexturePtr> textures_;
};

TEST(TexelCoverage, FindsTheVisibleBoxAndAnOpaqueOne) {
    struct Case {
        int kind, w, h;
        TexelBox visible, opaque;
    };
    // Boxes are half-open. In the 8 by 6 picture of kind 1 the half-transparent border is visible
    // but not opaque, so the opaque box shrinks by one on each side to {1, 1, 7, 5}. A wholly
    // transparent picture gives two empty boxes and still counts as measured.
    for (const Case& c : {Case{0, 8, 6, {0, 0, 8, 6}, {0, 0, 8, 6}},
                          Case{1, 8, 6, {0, 0, 8, 6}, {1, 1, 7, 5}}, Case{4, 8, 6, {}, {}}}) {
        auto px = Picture(c.kind, c.w, c.h);
        const TexelCoverage cov = MeasureCoverage(px.data(), c.w, c.h, c.w * 4);
        EXPECT_TRUE(cov.known);
        EXPECT_EQ(cov.visible, c.visible) << "kind " << c.kind;
        EXPECT_EQ(cov.opaque, c.opaque) << "kind " << c.kind;
    }
    // A transparent margin and a hole: the opaque box avoids the hole, the visible box the margin.
    auto px = Picture(0, 10, 10);
    // Clears columns 0 and 1 and row 9, which leaves {2, 0, 10, 9} visible.
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
            if (x < 2 || y > 8) px[(size_t(y) * 10 + x) * 4 + 3] = 0;
    // Alpha 200 at texel (5, 5) is visible but not opaque. Which box avoids it is left open: the
    // loop below only demands that every texel inside the chosen box has alpha 255.
    px[(5 * 10 + 5) * 4 + 3] = 200;
    const TexelCoverage cov = MeasureCoverage(px.data(), 10, 10, 40);
    EXPECT_EQ(cov.visible, (TexelBox{2, 0, 10, 9}));
    ASSERT_FALSE(cov.opaque.empty());
    for (int y = cov.opaque.y0; y < cov.opaque.y1; ++y)
        for (int x = cov.opaque.x0; x < cov.opaque.x1; ++x)
            EXPECT_EQ(px[(size_t(y) * 10 + x) * 4 + 3], 255) << x << "," << y;
    EXPECT_FALSE(MeasureCoverage(nullptr, 4, 4, 16).known);
}

// Random scenes: whatever the culler leaves out or cuts, the picture stays the same.
TEST_F(DrawCullerTest, RandomScenesLookTheSameCulledAndNaive) {
    // The fixed seed repeats the same scenes on each run, so a failing scene number can be run
    // again. Standard libraries may turn the same seed into different distribution values, so the
    // totals at the end are only compared with lower bounds.
    std::mt19937 rng(1234);
    auto uni = [&](float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng); };
    auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
    int left = 0, cut = 0, unblended = 0, drawn = 0, joined = 0, cleared = 0;
    for (int scene = 0; scene < 60; ++scene) {
        DrawList list;
        const Color clear = scene % 3 ? Color::Black() : Color{0.2f, 0.4f, 0.6f, 1};
        if (scene % 4 == 1) {
            // A backdrop over the whole screen (or nearly all of it) first.
            const float x1 = scene % 8 == 1 ? kW : kW - 0.75f;
            const Vec2 pos[4] = {{0, 0}, {x1, 0}, {x1, kH}, {0, kH}};
            const Vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
            list.AddQuad(nullptr, {}, pos, uv, Color{uni(0, 1), uni(0, 1), uni(0, 1), 1}.Packed());
        }
        const int n = 4 + pick(16);
        for (int i = 0; i < n; ++i) {
            const int what = pick(10);
            ClipRect clip;
            if (pick(3) == 0) clip = {pick(kW / 2) - 10, pick(kH / 2) - 10, 10 + pick(kW), 10 + pick(kH)};
            const bool whole = pick(4) == 0;  // on whole pixels, or anywhere between
            auto coord = [&](float lo, float hi) {
                // Rounding a size drawn from 1 upwards gives at least 1, so no quad has zero width
                // or height.
                const float v = uni(lo, hi);
                return whole ? std::round(v) : v;
            };
            float x0 = coord(-40, kW), y0 = coord(-40, kH);
            float x1 = x0 + coord(1, kW * 0.9f), y1 = y0 + coord(1, kH * 0.9f);
            float alpha = pick(3) == 0 ? uni(0, 1) : 1;
            if (pick(8) == 0) alpha = 0;
            Color tint = pick(4) == 0 ? Color{uni(0, 1), uni(0, 1), uni(0, 1), alpha} : Color{1, 1, 1, alpha};
            if (what == 0)
                tint = scene % 3 ? Color::Black() : Color{0.2f, 0.4f, 0.6f, 1};  // a clear-colour fill
            const TexturePtr tex = what <= 1 ? nullptr : textures_[size_t(pick(5))];
            if (what == 9) {
                // Loose triangles: kept whole.
                uint32_t base = list.Begin(tex, clip);
                for (int k = 0; k < 3; ++k)
                    list.AddVertex({uni(-20, kW + 20), uni(-20, kH + 20)}, tint.Packed(),
                                   {uni(0, 1), uni(0, 1)});
                list.AddTriangle(base, base + 1, base + 2);
                continue;
            }
            Vec2 pos[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
            // Each corner turns by a about the centre, keeping the order of the corners, so the
            // texture turns along with the quad.
            if (pick(5) == 0) {  // turned about its centre
                const float a = uni(0, 6.28f), cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
                for (Vec2& p : pos) {
                    const float dx = p.x - cx, dy = p.y - cy;
                    p = {cx + dx * std::cos(a) - dy * std::sin(a), cy + dx * std::sin(a) + dy * std::cos(a)};
                }
            }
            // A part of the texture (a sliced image's piece), sometimes flipped or turned a quarter.
            float u0 = pick(2) ? 0 : uni(0, 0.5f), u1 = pick(2) ? 1 : uni(0.5f, 1);
            float v0 = pick(2) ? 0 : uni(0, 0.5f), v1 = pick(2) ? 1 : uni(0.5f, 1);
            if (pick(6) == 0) std::swap(u0, u1);
            Vec2 uv[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
            // Moves each texture corner on by one position, which turns the picture a quarter
            // against its quad.
            if (pick(6) == 0) std::rotate(uv, uv + 1, uv + 4);
            list.AddQuad(tex, clip, pos, uv, tint.Packed());
        }
        if (scene % 10 == 9) {
            // A broken mesh among them: kept, and nothing goes wrong.
            uint32_t base = list.Begin(nullptr, {});
            // NaN and infinity defeat ordinary bounds checks, and 3e38 is finite but overflows a
            // float as soon as it is doubled.
            const float inf = std::numeric_limits<float>::infinity();
            list.AddVertex({std::nanf(""), 5}, Color::White().Packed(), {0, 0});
            list.AddVertex({inf, -inf}, Color::White().Packed(), {0, 0});
            list.AddVertex({3e38f, 40}, Color::White().Packed(), {0, 0});
            list.AddTriangle(base, base + 1, base + 2);
        }
        // The naive frame comes first because lastCull, read next, must describe the culled one.
        const CapturedFrame naive = Draw(list, false, clear);
        const CapturedFrame culled = Draw(list, true, clear);
        const CullStats s = renderer_->lastCull();
        left += s.drawsIn - s.drawsOut;
        unblended += s.unblended;
        drawn += s.drawsIn;
        // This and the joined line add a comparison, 0 or 1, so they count scenes, while left,
        // unblended and drawn add up draws.
        cut += s.pixelsOut < s.pixelsIn;
        joined += s.commands < s.drawsOut;
        cleared += s.cleared;
        std::string where;
        ASSERT_LE(Compare(naive, culled, where), 1) << "scene " << scene << " at " << where;
    }
    // The scenes give the culler work of every kind.
    EXPECT_GT(left, drawn / 10);
    // Without these lower bounds a culler that left everything as it was would pass the comparison
    // of every scene.
    EXPECT_GT(unblended, 0);
    EXPECT_GT(cut, 10);
    EXPECT_GT(joined, 5);
    EXPECT_GT(cleared, 3);
}

// A picture made of opaque tiles hides what lies under all of them; a soft edge hides nothing;
// the first fill of the clear colour is not drawn; what is outside the screen or its clip is not;
// what several opaque pictures leave showing is drawn in parts; a first opaque fill of the whole
// screen becomes the clear; draws of one texture join past others that do not touch them.
TEST_F(DrawCullerTest, LeavesOutWhatIsHidden) {
    auto quad = [](DrawList& l, const TexturePtr& t, ClipRect clip, float x0, float y0, float x1, float y1,
                   Color c = Color::White()) {
        const Vec2 pos[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
        const Vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        l.AddQuad(t, clip, pos, uv, c.Packed());
    };
    const TexturePtr opaque = textures_[0], soft = textures_[1], round = textures_[2];
    // Each k builds one small scene with a known answer: want is the number of draws that survive,
    // and wantCommands stays -1 where the number of commands is not checked.
    for (int k = 0; k < 10; ++k) {
        DrawList list;
        std::string what;
        int want = 0;
        bool wantCut = false, wantClear = false;
        int wantCommands = -1;
        if (k == 0) {
            what = "under four opaque tiles";
            // The tiles are 60 by 50 each and together cover 0 to 120 by 0 to 100. None covers the
            // round picture alone, so it goes only if their areas are taken together.
            quad(list, round, {}, 10, 10, 110, 90);
            for (int t = 0; t < 4; ++t)
                quad(list, opaque, {}, 0 + (t % 2) * 60.0f, 0 + (t / 2) * 50.0f, 60 + (t % 2) * 60.0f,
                     50 + (t / 2) * 50.0f);
            want = 4;
        } else if (k == 1) {
            what = "under a soft-edged picture";
            quad(list, round, {}, 0, 0, 60, 60);
            quad(list, soft, {}, 0, 0, 60, 60);
            want = 2;
        } else if (k == 2) {
            what = "a black fill over the black screen, then a picture";
            // The fill matches the black that Draw clears to, so it is dropped rather than turned
            // into a clear, and cleared stays false.
            quad(list, nullptr, {}, 0, 0, kW, kH, Color::Black());
            quad(list, round, {}, 10, 10, 50, 50);
            want = 1;
        } else if (k == 3) {
            what = "off the screen and outside the clip";
            // One quad for each reason to drop: left of the screen, outside its clip, tinted with
            // alpha 0, and drawn from a transparent texture. Only the fifth remains.
            quad(list, round, {}, -80, 10, -10, 50);
            quad(list, round, {0, 0, 40, 40}, 50, 50, 90, 90);
            quad(list, round, {}, 10, 10, 50, 50, Color{1, 1, 1, 0});
            quad(list, textures_[4], {}, 10, 10, 50, 50);
            quad(list, round, {}, 10, 10, 50, 50);
            want = 1;
        } else if (k == 4) {
            what = "half under an opaque band: cut";
            // The band hides rows 10 to 60 of a picture 90 pixels wide, about 4500 pixels, well
            // past the 1000 demanded below.
            quad(list, round, {}, 10, 10, 100, 100);
            quad(list, opaque, {}, 0, 0, kW, 60);
            want = 2;
            wantCut = true;
        } else if (k == 5) {
            what = "a corner under one opaque picture, the rest under another: cut round both";
            // The two opaque pictures hide opposite corners and leave an irregular rest. Drawing
            // that rest in parts still counts as one draw, so want is 3.
            quad(list, round, {}, 10, 10, 100, 100);
            quad(list, opaque, {}, 0, 0, 60, 60);
            quad(list, opaque, {}, 70.5f, 40, 120, 110);
            want = 3;
            wantCut = true;
        } else if (k == 6) {
            what = "a fill of the whole screen first, over a picture it hides: the clear";
            quad(list, round, {}, 10, 10, 50, 50);
            quad(list, nullptr, {}, 0, 0, kW, kH, Color{0.3f, 0.5f, 0.1f, 1});
            quad(list, round, {}, 30, 30, 70, 70);
            want = 1;
            wantClear = true;
        } else if (k == 7) {
            what = "a fill short of the screen's edge by a pixel centre: drawn";
            // The fill ends at 159.4, just before the last pixel centre at 159.5. Turning it into
            // a clear would colour a column it does not reach.
            quad(list, nullptr, {}, 0, 0, kW - 0.6f, kH, Color{0.3f, 0.5f, 0.1f, 1});
            quad(list, round, {}, 30, 30, 70, 70);
            want = 2;
        } else if (k == 8) {
            what = "two pictures of one texture apart, another texture between them: one command";
            // The third quad starts at 80 and the soft one ends at 70, so the third can move ahead
            // and join the first: three draws in two commands.
            quad(list, round, {}, 0, 0, 30, 30);
            quad(list, soft, {}, 40, 0, 70, 30);
            quad(list, round, {}, 80, 0, 110, 30);
            want = 3;
            wantCommands = 2;
        } else {
            what = "the texture between them touches the second: kept in order";
            quad(list, round, {}, 0, 0, 30, 30);
            // Now the soft picture reaches 90 and overlaps the third quad from 80 to 90. Moving
            // the third ahead would put it under the soft one, so all three commands stay.
            quad(list, soft, {}, 40, 0, 90, 30);
            quad(list, round, {}, 80, 0, 110, 30);
            want = 3;
            wantCommands = 3;
        }
        const CapturedFrame naive = Draw(list, false, Color::Black());
        const CapturedFrame culled = Draw(list, true, Color::Black());
        const CullStats s = renderer_->lastCull();
        EXPECT_EQ(s.drawsOut, want) << what;
        if (wantCut) {
            EXPECT_LT(s.pixelsOut, s.pixelsIn - 1000) << what;
        }
        EXPECT_EQ(s.cleared, wantClear) << what;
        if (wantCommands >= 0) {
            EXPECT_EQ(s.commands, wantCommands) << what;
        }
        std::string where;
        EXPECT_LE(Compare(naive, culled, where), 1) << what << " at " << where;
    }
}

}  // namespace
}  // namespace eng
