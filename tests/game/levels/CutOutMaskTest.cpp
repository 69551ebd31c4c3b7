// The cut-out graphics on their own: the frame around ImageWithHole's hole, and HollowOutMask's
// opening, which follows its target and lets input through only there.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/platform/Screen.h"
#include "game/levels/HollowOutMask.h"
#include "game/levels/ImageWithHole.h"

namespace game {
namespace {

// The area the mesh covers, and whether it covers a local point.
struct Coverage {
    float area = 0;
    std::vector<std::array<Vec2, 3>> tris;
    explicit Coverage(const std::vector<MeshPart>& parts) {
        for (const MeshPart& p : parts)
            for (size_t i = 0; i + 2 < p.mesh.indices.size(); i += 3) {
                std::array<Vec2, 3> t;
                for (size_t k = 0; k < 3; ++k)
                    t[k] = p.mesh.vertices[static_cast<size_t>(p.mesh.indices[i + k])].position;
                area += std::fabs(Cross(t[1] - t[0], t[2] - t[0])) / 2;
                tris.push_back(t);
            }
    }
    static float Cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }
    bool Covers(Vec2 p) const {
        for (const auto& t : tris) {
            const float d0 = Cross(t[1] - t[0], p - t[0]), d1 = Cross(t[2] - t[1], p - t[1]),
                        d2 = Cross(t[0] - t[2], p - t[2]);
            if ((d0 >= 0 && d1 >= 0 && d2 >= 0) || (d0 <= 0 && d1 <= 0 && d2 <= 0)) return true;
        }
        return false;
    }
};

class CutOutMaskTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Screen::Set(1080, 1920, 420);
        root_ = scene_.CreateObject("root");
        root_->transform().Set({0, 0}, {0, 0}, {0, 0}, {0, 0}, {1080, 1920});
    }
    eng::Scene scene_;
    GameObject* root_ = nullptr;
};

TEST_F(CutOutMaskTest, ImageWithHoleFramesAHoleAtItsLocalCentreWhateverThePivot) {
    // The hole stays at the local origin, wherever the pivot puts that inside the rect.
    for (Vec2 pivot : {Vec2{0.5f, 0.5f}, Vec2{0.25f, 0.75f}, Vec2{0.8f, 0.2f}}) {
        GameObject* g = scene_.CreateObject("hole", root_);
        g->transform().Set({0.5f, 0.5f}, {0.5f, 0.5f}, pivot, {0, 0}, {1000, 1000});
        auto* image = g->AddComponent<ImageWithHole>();
        std::vector<MeshPart> parts;
        image->PopulateMesh(parts);
        const Coverage c(parts);
        EXPECT_NEAR(c.area, 1000 * 1000 - 100 * 200, 1) << pivot.x;
        EXPECT_FALSE(c.Covers({0, 0}));
        EXPECT_FALSE(c.Covers({45, 95}));
        EXPECT_TRUE(c.Covers({55, 0}));
        EXPECT_TRUE(c.Covers({0, -105}));
    }
}

TEST_F(CutOutMaskTest, HollowOutMaskOpensOverItsTargetAndPassesInputOnlyThere) {
    GameObject* g = scene_.CreateObject("mask", root_);
    g->transform().Stretch();
    auto* mask = g->AddComponent<HollowOutMask>();
    GameObject* target = scene_.CreateObject("target", root_);
    target->transform().Set({0, 0}, {0, 0}, {0.5f, 0.5f}, {300, 400}, {200, 100});
    scene_.Frame();

    // No target: the whole rect, and every point is the mask's.
    std::vector<MeshPart> parts;
    mask->PopulateMesh(parts);
    EXPECT_NEAR(Coverage(parts).area, 1080 * 1920, 1);
    EXPECT_TRUE(mask->Raycast({300, 400}));

    mask->SetTarget(target);
    mask->PopulateMesh(parts);
    const Coverage open(parts);
    EXPECT_NEAR(open.area, 1080 * 1920 - 200 * 100, 1);
    // The mask's local space is centred on the screen.
    EXPECT_FALSE(open.Covers(Vec2{300, 400} - Vec2{540, 960}));
    EXPECT_TRUE(open.Covers(Vec2{300, 470} - Vec2{540, 960}));
    EXPECT_FALSE(mask->Raycast({300, 400}));
    EXPECT_TRUE(mask->Raycast({300, 460}));

    // The opening follows the target from frame to frame.
    target->transform().anchoredPosition = {700, 1200};
    scene_.Frame();
    mask->PopulateMesh(parts);
    EXPECT_FALSE(Coverage(parts).Covers(Vec2{700, 1200} - Vec2{540, 960}));
    EXPECT_TRUE(mask->Raycast({300, 400}));
    EXPECT_FALSE(mask->Raycast({700, 1200}));
}

}  // namespace
}  // namespace game
