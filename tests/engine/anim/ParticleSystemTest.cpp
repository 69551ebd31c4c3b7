#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/anim/ParticleSystem.h"
#include "engine/anim/RegisterAnim.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/TimeState.h"
#include "engine/platform/Screen.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UISystem.h"

namespace eng {
namespace {

// A 400 x 400 screen with one canvas at one canvas unit a pixel; the emitter at its centre.
class ParticleTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterUIComponents();
        RegisterAnimComponents();
        scene.MakeCurrent();
        Screen::Set(400, 400, 160);
        canvas = scene.CreateObject("Canvas");
        canvas->AddComponent<Canvas>();
        ui.Layout();
        ps = Emitter("ps", canvas);
    }
    // Emits nothing by itself, lives long and stands still unless a test says otherwise. Built
    // inactive, so that playOnAwake is off before it wakes.
    ParticleSystem* Emitter(const char* name, GameObject* parent) {
        GameObject* g = scene.CreateObject(name, parent);
        g->SetActive(false);
        g->transform().SetSize({10, 10});
        auto* p = g->AddComponent<ParticleSystem>();
        p->playOnAwake = false;
        p->rateOverTime = 0;
        p->startSpeed = {0, 0};
        p->startLifetime = {10, 10};
        p->duration = 5;
        g->SetActive(true);
        return p;
    }
    void Move(ParticleSystem* p, Vec2 by) { p->transform().anchoredPosition += by; }
    // The mean centre of the drawn particle quads, in canvas units from the canvas centre (y up).
    Vec2 DrawnCentre() {
        const DrawList& l = ui.BuildDrawList();
        Vec2 sum;
        for (const Vertex& v : l.vertices) sum += Vec2{v.x - 200, 200 - v.y};
        return l.vertices.empty() ? Vec2{NAN, NAN} : sum / static_cast<float>(l.vertices.size());
    }

    TimeState clock;  // the test's own, fresh each time; it outlives the scene
    Scene scene;
    UISystem ui{scene, nullptr, nullptr};
    GameObject* canvas = nullptr;
    ParticleSystem* ps = nullptr;
};

TEST_F(ParticleTest, BurstsEmitTheirCountOncePerCycleAndLifetimeEndsParticles) {
    ps->bursts = {{0, {30, 30}}, {0.5f, {5, 5}}};
    ps->startLifetime = {1, 1};
    ps->duration = 2;
    ps->loop = false;
    EXPECT_FALSE(ps->isPlaying());
    ps->Play();
    EXPECT_TRUE(ps->isPlaying());
    ps->Simulate(0.1f);
    EXPECT_EQ(ps->particleCount(), 30);
    ps->Simulate(0.5f);
    EXPECT_EQ(ps->particleCount(), 35);
    ps->Simulate(0.35f);  // the first burst is 0.95 s old
    EXPECT_EQ(ps->particleCount(), 35);
    ps->Simulate(0.1f);
    EXPECT_EQ(ps->particleCount(), 5) << "a second of life is over";
    ps->Simulate(0.6f);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_TRUE(ps->isPlaying()) << "the cycle is not over";
    ps->Simulate(0.5f);
    EXPECT_FALSE(ps->isPlaying()) << "cycle over, nothing left";

    ps->loop = true;
    ps->duration = 0.5f;
    ps->bursts = {{0, {10, 10}}};
    ps->startLifetime = {10, 10};
    ps->Play();
    for (int i = 0; i < 11; ++i) ps->Simulate(0.1f);  // 0, 0.5 and 1.0 start a cycle
    EXPECT_EQ(ps->particleCount(), 30);
    ps->Simulate(1.0f);  // one slow frame over two cycle starts
    EXPECT_EQ(ps->particleCount(), 50);
}

TEST_F(ParticleTest, RateOverTimeSpreadsParticlesOverTheFrame) {
    ps->rateOverTime = 50;
    ps->startSpeed = {100, 100};
    ps->angle = 0;
    ps->Play();
    ps->Simulate(0.2f);
    ASSERT_EQ(ps->particleCount(), 10);
    float lo = 1e9f, hi = -1e9f;
    for (auto& p : ps->particles()) {
        lo = std::min(lo, p.position.y);
        hi = std::max(hi, p.position.y);
    }
    EXPECT_NEAR(lo, 1, 0.01f) << "the newest left 0.01 s ago";
    EXPECT_NEAR(hi, 19, 0.01f) << "the oldest at the frame's start";
    for (int i = 0; i < 3; ++i) ps->Simulate(0.03f);
    EXPECT_EQ(ps->particleCount(), 14) << "fractions carry over: 4 more in 0.09 s";
}

TEST_F(ParticleTest, WorldParticlesStayWhileLocalOnesFollowTheEmitter) {
    for (auto space : {ParticleSystem::Space::World, ParticleSystem::Space::Local}) {
        ps->Clear();
        ps->simulationSpace = space;
        ps->bursts = {{0, {4, 4}}};
        ps->transform().anchoredPosition = {0, 0};
        ps->Play();
        ps->Simulate(0.1f);
        Vec2 before = DrawnCentre();
        EXPECT_NEAR(before.x, 0, 0.01f);
        Move(ps, {100, 50});
        canvas->transform().localScale = {1, 1, 1};
        ps->Simulate(0.1f);
        Vec2 after = DrawnCentre();
        bool world = space == ParticleSystem::Space::World;
        EXPECT_NEAR(after.x, world ? 0 : 100, 0.01f) << (world ? "world" : "local");
        EXPECT_NEAR(after.y, world ? 0 : 50, 0.01f) << (world ? "world" : "local");
    }
}

TEST_F(ParticleTest, RateOverDistanceEmitsInProportionAlongThePath) {
    ps->simulationSpace = ParticleSystem::Space::World;
    ps->rateOverDistance = 0.5f;
    ps->Play();
    ps->Simulate(0.016f);
    EXPECT_EQ(ps->particleCount(), 0) << "standing still";
    Move(ps, {100, 0});
    ps->Simulate(0.016f);
    EXPECT_EQ(ps->particleCount(), 50);
    for (auto& p : ps->particles()) {
        EXPECT_GE(p.position.x, 0.f);
        EXPECT_LE(p.position.x, 100.001f);
    }
    Move(ps, {0, -41});
    ps->Simulate(0.016f);
    EXPECT_EQ(ps->particleCount(), 70) << "41 units: 20, the half carried";
    Move(ps, {0, -1});
    ps->Simulate(0.016f);
    EXPECT_EQ(ps->particleCount(), 71);
    float minX = 1e9f;
    for (auto& p : ps->particles()) minX = std::min(minX, p.position.x);
    EXPECT_NEAR(minX, 2, 0.01f) << "one every two units, the first two units out";
}

TEST_F(ParticleTest, StopEndsEmissionAndClearEmptiesAtOnce) {
    ps->rateOverTime = 100;
    ps->startLifetime = {0.5f, 0.5f};
    ps->Play();
    ps->Simulate(0.1f);
    EXPECT_EQ(ps->particleCount(), 10);
    ps->Stop();
    EXPECT_FALSE(ps->isPlaying());
    ps->Simulate(0.1f);
    EXPECT_EQ(ps->particleCount(), 10) << "no new ones, the old ones live on";
    ps->Simulate(0.5f);
    EXPECT_EQ(ps->particleCount(), 0);
    ps->Play();
    ps->Simulate(0.1f);
    ASSERT_GT(ps->particleCount(), 0);
    EXPECT_FALSE(ui.BuildDrawList().vertices.empty());
    ps->Stop(true, true);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_TRUE(ui.BuildDrawList().vertices.empty()) << "gone from the very next draw";
}

TEST_F(ParticleTest, PlayStopAndClearReachChildrenOnlyWhenAsked) {
    ParticleSystem* child = Emitter("child", ps->gameObject());
    ParticleSystem* grandchild = Emitter("grandchild", child->gameObject());
    grandchild->gameObject()->SetActive(false);
    ParticleSystem* other = Emitter("other", canvas);
    for (ParticleSystem* p : {ps, child, grandchild, other}) p->bursts = {{0, {3, 3}}};
    ps->Play();
    EXPECT_TRUE(ps->isPlaying() && child->isPlaying() && grandchild->isPlaying());
    EXPECT_FALSE(other->isPlaying());
    for (ParticleSystem* p : {ps, child}) p->Simulate(0.1f);
    ps->Stop(false);
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_TRUE(child->isPlaying());
    ps->Stop(true);
    EXPECT_FALSE(child->isPlaying() || grandchild->isPlaying());
    EXPECT_EQ(child->particleCount(), 3);
    ps->Clear(false);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_EQ(child->particleCount(), 3);
    ps->Clear();
    EXPECT_EQ(child->particleCount(), 0);
    ps->Play(false);
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_FALSE(child->isPlaying());
}

TEST_F(ParticleTest, MaxParticlesCapsEverySource) {
    ps->maxParticles = 50;
    ps->bursts = {{0, {500, 500}}};
    ps->rateOverTime = 1000;
    ps->rateOverDistance = 10;
    ps->simulationSpace = ParticleSystem::Space::World;
    ps->Play();
    ps->Simulate(0.1f);
    EXPECT_EQ(ps->particleCount(), 50);
    const void* pool = ps->particles().data();
    Move(ps, {300, 0});
    ps->Simulate(0.1f);
    ps->Emit(20);
    EXPECT_EQ(ps->particleCount(), 50);
    EXPECT_EQ(ps->particles().data(), pool) << "the pool is sized once";
}

TEST_F(ParticleTest, AFixedSeedRepeatsTheSameParticles) {
    auto run = [&](ParticleSystem* p) {
        p->bursts = {{0, {20, 20}}};
        p->startSpeed = {50, 300};
        p->startSize = {5, 40};
        p->shape = ParticleSystem::Shape::Circle;
        p->radius = 30;
        p->Play();
        p->Simulate(0.05f);
        std::vector<float> v;
        for (auto& q : p->particles()) v.insert(v.end(), {q.position.x, q.position.y, q.size});
        return v;
    };
    ps->seed = 7;
    ParticleSystem* twin = Emitter("twin", canvas);
    twin->seed = 7;
    std::vector<float> first = run(ps);
    EXPECT_EQ(run(twin), first);
    ps->Clear();
    EXPECT_EQ(run(ps), first) << "every Play starts the sequence again";
    ParticleSystem* free = Emitter("free", canvas);
    EXPECT_NE(run(free), first);
}

TEST_F(ParticleTest, ShapesAimWhereTheySay) {
    ps->bursts = {{0, {200, 200}}};
    ps->maxParticles = 200;
    ps->startSpeed = {100, 100};
    ps->angle = 30;
    ps->Play();
    ps->Simulate(0.001f);
    float cosLimit = std::cos(30.f * 3.14159265f / 180.f) - 1e-3f;
    for (auto& p : ps->particles()) EXPECT_GE(p.velocity.y / 100, cosLimit) << "inside the cone around up";
    ps->Clear();
    ps->shape = ParticleSystem::Shape::Circle;
    ps->radius = 20;
    ps->Play();
    ps->Simulate(0.001f);
    int down = 0;
    for (auto& p : ps->particles()) {
        EXPECT_LE(p.position.Length(), 20.2f);
        float along = (p.position.x * p.velocity.x + p.position.y * p.velocity.y) / 100;
        EXPECT_GE(along, 0) << "outwards";
        down += p.velocity.y < 0;
    }
    EXPECT_GT(down, 50) << "all round";
}

TEST_F(ParticleTest, ContentPrefabsLoadWithoutFaults) {
    Resources::SetRoot(HF_SOURCE_CONTENT_DIR);
    std::vector<std::string> errors;
    Log::SetConsoleEnabled(false);
    int hook = Log::AddHook([&](const std::string& m, const std::string&, LogType t) {
        if (t == LogType::Error) errors.push_back(m);
    });
    GameObject* burst = Resources::Instantiate("Prefabs/Prop/StarBurst", canvas);
    GameObject* spray = Resources::Instantiate("Prefabs/Prop/FireSpray", canvas);
    GameObject* demo = Resources::Instantiate("Prefabs/Demo/Effects", canvas);
    AnimationClipPtr ring = Resources::LoadAnimationClip("Anim/RingPulse");
    Log::RemoveHook(hook);
    Log::SetConsoleEnabled(true);
    ASSERT_TRUE(burst && spray && demo && ring);
    for (auto& e : errors) ADD_FAILURE() << e;
    EXPECT_TRUE(ring->loop);

    auto* root = burst->GetComponent<ParticleSystem>();
    ASSERT_NE(root, nullptr);
    EXPECT_FALSE(root->isPlaying()) << "waits for Play";
    root->Play();
    std::vector<ParticleSystem*> all = burst->GetComponentsInChildren<ParticleSystem>();
    EXPECT_GE(all.size(), 2u);
    for (ParticleSystem* p : all) {
        EXPECT_TRUE(p->isPlaying());
        EXPECT_TRUE(p->sprite) << p->gameObject()->name();
        p->Simulate(0.02f);
        EXPECT_GT(p->particleCount(), 0) << p->gameObject()->name();
    }
    for (int i = 0; i < 200; ++i)
        for (ParticleSystem* p : all) p->Simulate(0.02f);
    for (ParticleSystem* p : all) EXPECT_FALSE(p->isPlaying()) << "a one-shot ends";

    auto* trail = spray->GetComponent<ParticleSystem>();
    ASSERT_NE(trail, nullptr);
    EXPECT_TRUE(trail->isPlaying());
    EXPECT_EQ(trail->simulationSpace, ParticleSystem::Space::World);
    EXPECT_GT(trail->rateOverDistance, 0);

    // The demo's animator plays its burst through a clip event.
    auto* demoBurst = demo->Find("Burst")->GetComponent<ParticleSystem>();
    EXPECT_FALSE(demoBurst->isPlaying());
    Time::SetFixedStep(0.05);
    for (int i = 0; i < 3; ++i) scene.Frame();
    EXPECT_TRUE(demoBurst->isPlaying());
    EXPECT_GT(demoBurst->particleCount(), 0);
    Resources::SetRoot(HF_SOURCE_CONTENT_DIR);
}

}  // namespace
}  // namespace eng
