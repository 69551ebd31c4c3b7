// The level interaction components on their own: the pointer relay's callback order and drag
// box, the two-finger zoom, and the tablet layout.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/ParticleSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/input/InputState.h"
#include "engine/platform/Screen.h"
#include "game/levels/AniEvent.h"
#include "game/levels/AnimatorEvent.h"
#include "game/levels/IAdaptiveEvent.h"
#include "game/levels/ItemDrags.h"
#include "game/levels/PinchZoom.h"

namespace game {
namespace {

class LevelComponentsTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Screen::Set(1080, 1920, 420);
        object_ = scene_.CreateObject("object");
    }
    // A frame as the program runs it: input first (ended touches leave), then the components.
    void Frame() {
        eng::Input::BeginFrame();
        scene_.Frame();
    }
    eng::InputState input_;  // the test's own, fresh each time; it outlives the scene
    eng::Scene scene_;
    GameObject* object_ = nullptr;
};

PointerEventData At(Vec2 p) {
    PointerEventData d;
    d.position = p;
    d.pointerCurrentRaycast.worldPosition = Vec3(p);
    return d;
}

TEST_F(LevelComponentsTest, RelayCallsInItsOrderAndEveryReleaseClicks) {
    auto* relay = object_->AddComponent<ItemDrags>();
    std::vector<std::string> calls;
    relay->SetPress([&](bool down) { calls.push_back(down ? "press" : "release"); });
    relay->SetPress(7, [&](int id, bool down) {
        calls.push_back("pressId " + std::to_string(id) + (down ? " down" : " up"));
    });
    relay->SetPointerDown([&](PointerEventData&) { calls.push_back("downEvent"); });
    relay->SetPointerDown(7, [&](int, Vec3 p) { calls.push_back("begin at " + std::to_string(int(p.x))); });
    relay->SetDragNoMove(7, [&](int, Vec3 p) { calls.push_back("drag at " + std::to_string(int(p.x))); });
    relay->SetClick([&](Vec3 p) { calls.push_back("click at " + std::to_string(int(p.x))); });
    relay->SetPointerUp(7, [&](int, Vec3) { calls.push_back("up"); });
    relay->SetPointerUp([&](PointerEventData&) { calls.push_back("upEvent"); });
    EXPECT_TRUE(relay->isNomove);

    auto a = At({10, 0}), b = At({50, 0}), c = At({90, 0});
    relay->OnPointerDown(a);
    relay->OnBeginDrag(b);
    relay->OnDrag(c);
    relay->OnPointerUp(c);
    const std::vector<std::string> want = {"press",      "pressId 7 down", "downEvent",    "begin at 50",
                                           "drag at 90", "release",        "pressId 7 up", "click at 90",
                                           "up",         "upEvent"};
    EXPECT_EQ(calls, want);
    EXPECT_EQ(relay->id, 7);
    EXPECT_EQ(object_->transform().localPosition(), (Vec3{0, 0, 0}));  // it does not follow
}

TEST_F(LevelComponentsTest, DraggedObjectFollowsAboveTheFingerInsideItsBox) {
    auto* relay = object_->AddComponent<ItemDrags>();
    relay->SetData(1, nullptr, nullptr);
    EXPECT_FALSE(relay->isNomove);
    EXPECT_EQ(relay->DragTarget({100, 100, 0}), (Vec3{100, 300, 0}));  // no box: 200 above the finger
    relay->SetClamp({-300, 500, 0});
    const std::pair<Vec3, Vec3> cases[] = {
        {{-1000, 1000, 0}, {-300, 500, 0}},  // far up-left: the box's corner
        {{1000, 100, 0}, {0, 300, 0}},       // right: held at the start's x
        {{-100, -900, 0}, {-100, 0, 0}},     // down: held at the start's y
    };
    for (auto [finger, want] : cases)
        EXPECT_EQ(relay->DragTarget(finger), want) << finger.x << "," << finger.y;
    auto d = At({-1000, 1000});
    relay->OnDrag(d);
    EXPECT_EQ(object_->transform().position(), (Vec3{-300, 500, 0}));
    relay->InitPos();
    EXPECT_EQ(object_->transform().localPosition(), (Vec3{0, 0, 0}));
}

TEST_F(LevelComponentsTest, PinchScalesFromTheGesturesStartWithinItsLimits) {
    auto* zoom = object_->AddComponent<PinchZoom>();
    object_->transform().localScale = {2, 2, 1};
    auto fingers = [&](float distance) {
        eng::Input::BeginFrame();
        eng::Input::InjectPointerMove(1, {500 - distance / 2, 900});
        eng::Input::InjectPointerMove(2, {500 + distance / 2, 900});
        scene_.Frame();
    };
    eng::Input::BeginFrame();
    eng::Input::InjectPointerDown(1, {450, 900});
    eng::Input::InjectPointerDown(2, {550, 900});
    scene_.Frame();  // the gesture starts at 100 px and scale 2
    fingers(200);
    EXPECT_FLOAT_EQ(object_->transform().localScale.x, 4);
    fingers(300);
    EXPECT_FLOAT_EQ(object_->transform().localScale.x, 6);  // asks for 6: the limit
    fingers(10);
    EXPECT_FLOAT_EQ(object_->transform().localScale.x, 1);
    // One finger lifted and put back: a new gesture from the current scale.
    fingers(100);
    const float now = object_->transform().localScale.x;
    eng::Input::BeginFrame();
    eng::Input::InjectPointerUp(2, {550, 900});
    scene_.Frame();
    Frame();
    eng::Input::BeginFrame();
    eng::Input::InjectPointerDown(2, {550, 900});
    scene_.Frame();
    fingers(200);
    EXPECT_FLOAT_EQ(object_->transform().localScale.x, std::min(6.f, now * 2));
    EXPECT_EQ(eng::Screen::targetFrameRate(), 60);
    (void)zoom;
}

TEST_F(LevelComponentsTest, TabletsKeepTheDesignSizeCentredPhonesStretch) {
    object_->transform().Stretch();
    eng::Screen::Set(1080, 1920, 420);  // 5.2 inches
    auto* a = object_->AddComponent<IAdaptiveEvent>();
    a->Adaptive(object_);
    EXPECT_EQ(object_->transform().anchorMin, (Vec2{0, 0}));
    eng::Screen::Set(1600, 2560, 300);  // 10 inches
    a->Adaptive(object_);
    EXPECT_EQ(object_->transform().anchorMin, (Vec2{0.5f, 0.5f}));
    EXPECT_EQ(object_->transform().anchorMax, (Vec2{0.5f, 0.5f}));
    EXPECT_EQ(object_->transform().sizeDelta, (Vec2{1080, 1920}));
    EXPECT_EQ(object_->transform().localPosition(), (Vec3{0, 0, 0}));
}

TEST_F(LevelComponentsTest, AnimationEventsReachTheirCallbacksAndOnlyPlayStartsParticles) {
    auto* receiver = object_->AddComponent<AnimatorEvent>();
    std::vector<std::string> calls;
    receiver->SetData([&](bool right) { calls.push_back(right ? "right" : "wrong"); }, true);
    receiver->SetData([&] { calls.push_back("done"); });
    receiver->OnAnimationEvent("EndOfGuessing", "");
    receiver->OnAnimationEvent("Other", "");
    EXPECT_EQ(calls, (std::vector<std::string>{"right", "done"}));

    GameObject* child = scene_.CreateObject("sparks", object_);
    auto* ps = child->AddComponent<ParticleSystem>();
    ps->Stop(true, true);
    auto* events = object_->AddComponent<AniEvent>();
    events->Play("play");
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_EQ(events->ps.get(), ps);
    events->Play("Play");  // only the exact text starts them
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_EQ(ps->particleCount(), 0);
}

}  // namespace
}  // namespace game
