#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "engine/anim/ParticleSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/platform/Screen.h"
#include "engine/render/Renderer.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UISystem.h"

namespace eng {
namespace {

using Rgba = std::array<int, 4>;

// Particles drawn for real: a 200 x 200 offscreen frame, one canvas unit a pixel.
class ParticleDrawTest : public ::testing::Test {
protected:
    void SetUp() override {
        RendererOptions o;
        o.width = o.height = 200;
        o.headless = true;
        renderer = Renderer::Create(o);
        ASSERT_NE(renderer, nullptr) << "the offscreen renderer did not start";
        Screen::Set(200, 200, 160);
        Resources::SetRoot(HF_SOURCE_CONTENT_DIR);
        scene.MakeCurrent();
        ui = std::make_unique<UISystem>(scene, nullptr, renderer.get());
        GameObject* canvas = scene.CreateObject("Canvas");
        canvas->AddComponent<Canvas>();
        GameObject* g = scene.CreateObject("ps", canvas);
        g->SetActive(false);
        ps = g->AddComponent<ParticleSystem>();
        ps->playOnAwake = false;
        ps->sprite = Resources::LoadSprite("Art/Effects/glow_dot");
        ps->rateOverTime = 0;
        ps->bursts = {{0, {1, 1}}};
        ps->startSpeed = {0, 0};
        ps->startSize = {80, 80};
        ps->startLifetime = {10, 10};
        ps->startColor = {1, 0.3f, 0.1f, 1};
        ps->simulationSpace = ParticleSystem::Space::World;
        g->SetActive(true);
        ui->Layout();
    }
    void TearDown() override {
        ui.reset();
        scene.Clear();
        Resources::Clear();
    }
    CapturedFrame Draw() {
        renderer->BeginFrame(Color::Black());
        ui->Layout();
        renderer->Draw(ui->BuildDrawList());
        renderer->Finish();
        CapturedFrame f;
        EXPECT_TRUE(renderer->Capture(f));
        return f;
    }
    static Rgba At(const CapturedFrame& f, int x, int y) {
        const uint8_t* p = &f.rgba[(size_t(y) * f.width + x) * 4];
        return {p[0], p[1], p[2], p[3]};
    }

    std::unique_ptr<Renderer> renderer;
    Scene scene;
    std::unique_ptr<UISystem> ui;
    ParticleSystem* ps = nullptr;
};

TEST_F(ParticleDrawTest, ParticlesLightThePixelsWhereTheyAre) {
    ASSERT_TRUE(ps->sprite);
    CapturedFrame before = Draw();
    EXPECT_EQ(At(before, 100, 100)[0], 0) << "nothing before Play";

    ps->Play();
    ps->Simulate(0.016f);
    CapturedFrame lit = Draw();
    Rgba centre = At(lit, 100, 100), rim = At(lit, 100 + 30, 100), outside = At(lit, 100 + 60, 100);
    EXPECT_GT(centre[0], 200) << "the glow's bright core in the start colour";
    EXPECT_LT(centre[2], centre[0] / 2);
    EXPECT_LT(rim[0], centre[0] - 40) << "soft towards the edge: the sprite, not a square";
    EXPECT_GT(rim[0], 0);
    EXPECT_EQ(outside[0], 0) << "nothing beyond the particle";

    // The emitter moves away; a world-space particle stays where it was drawn.
    ps->transform().anchoredPosition = {-60, 50};
    ps->Simulate(0.016f);
    CapturedFrame moved = Draw();
    EXPECT_GT(At(moved, 100, 100)[0], 200);
    EXPECT_EQ(At(moved, 40, 50)[0], 0);
    ps->Stop(true, true);
    EXPECT_EQ(At(Draw(), 100, 100)[0], 0) << "cleared";
}

}  // namespace
}  // namespace eng
