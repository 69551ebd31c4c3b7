#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/AnimationEventReceiver.h"
#include "engine/anim/Animator.h"
#include "engine/anim/RegisterAnim.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/TimeState.h"
#include "engine/ui/Image.h"
#include "engine/ui/UISystem.h"
#include "tests/engine/resources/ResourceFixture.h"

namespace eng {
namespace {

// Records the events it gets as "function:argument"; destroys its object on one function.
class Recorder : public Component, public IAnimationEventReceiver {
public:
    void OnAnimationEvent(const std::string& function, const std::string& argument) override {
        log->push_back(function + ":" + argument);
        if (function == destroyOn) GameObject::Destroy(gameObject());
    }
    std::vector<std::string>* log = nullptr;
    std::string destroyOn;
};

class AnimatorTest : public ResourceFixture {
protected:
    void SetUp() override {
        ResourceFixture::SetUp();
        RegisterUIComponents();
        RegisterAnimComponents();
        scene.MakeCurrent();
        obj = scene.CreateObject("obj");
        child = scene.CreateObject("Child", obj);
        child->AddComponent<Image>();
        anim = obj->AddComponent<Animator>();
    }
    void TearDown() override { ResourceFixture::TearDown(); }
    Recorder* AddRecorder(std::vector<std::string>& log) {
        auto* r = obj->AddComponent<Recorder>();
        r->log = &log;
        return r;
    }

    TimeState clock;  // the test's own, fresh each time; it outlives the scene
    Scene scene;
    GameObject* obj = nullptr;
    GameObject* child = nullptr;
    Animator* anim = nullptr;
};

TEST_F(AnimatorTest, TracksTakeTheirValuesAtSetTimes) {
    Write("Anim/Tracks.json", R"({
      "length": 2,
      "tracks": [
        {"property": "scale", "keys": [[0, 1], [1, 3]]},
        {"property": "rotation", "keys": [[0, 0], [1, 90, "inOut"]]},
        {"property": "position", "keys": [[0, [0, 0]], [1, [10, 20], "step"], [2, [30, 40], "out"]]},
        {"path": "Child", "property": "color", "keys": [[0, "#ff000080"], [2, [0, 0, 1, 1]]]},
        {"path": "Child", "property": "alpha", "keys": [[1, 0.25]]},
        {"path": "Child", "property": "active", "keys": [[0, true], [1.5, false]]}
      ]})");
    anim->Play("Anim/Tracks");
    ASSERT_TRUE(anim->isPlaying()) << Errors();
    const RectTransform& t = obj->transform();
    const Graphic* g = child->GetComponent<Graphic>();
    struct Case {
        float at, scale, rotation;
        Vec2 position;
        float red, blue, alpha;
        bool childActive;
    };
    // rotation inOut at u = 0.5 is halfway; at u = 0.25, 0.15625 of the way.
    for (Case c : {Case{0, 1, 0, {0, 0}, 1, 0, 0.25f, true},
                   {0.25f, 1.5f, 14.0625f, {0, 0}, 0.875f, 0.125f, 0.25f, true},
                   {0.5f, 2, 45, {0, 0}, 0.75f, 0.25f, 0.25f, true},
                   {1, 3, 90, {10, 20}, 0.5f, 0.5f, 0.25f, true},
                   {1.5f, 3, 90, {25, 35}, 0.25f, 0.75f, 0.25f, false},
                   {2, 3, 90, {30, 40}, 0, 1, 0.25f, false}}) {
        anim->Play("");
        anim->Advance(c.at);
        EXPECT_NEAR(t.localScale.x, c.scale, 1e-4f) << "t=" << c.at;
        EXPECT_NEAR(t.localScale.y, c.scale, 1e-4f) << "t=" << c.at;
        EXPECT_NEAR(t.localRotation, c.rotation, 1e-3f) << "t=" << c.at;
        EXPECT_NEAR(t.anchoredPosition.x, c.position.x, 1e-3f) << "t=" << c.at;
        EXPECT_NEAR(t.anchoredPosition.y, c.position.y, 1e-3f) << "t=" << c.at;
        EXPECT_NEAR(g->color.r, c.red, 1e-3f) << "t=" << c.at;
        EXPECT_NEAR(g->color.b, c.blue, 1e-3f) << "t=" << c.at;
        EXPECT_NEAR(g->color.a, c.alpha, 1e-3f) << "the alpha track after the colour one, t=" << c.at;
        EXPECT_EQ(child->activeSelf(), c.childActive) << "t=" << c.at;
    }
    EXPECT_FALSE(anim->isPlaying()) << "a clip that does not loop stops at its end";
    EXPECT_FLOAT_EQ(anim->time(), 2);
    anim->Advance(1);
    EXPECT_NEAR(t.anchoredPosition.x, 30, 1e-3f) << "and holds its last frame";
}

TEST_F(AnimatorTest, LoopingClipWrapsAndUpdateFollowsSpeed) {
    Write("Anim/Loop.json", R"({"length": 1, "loop": true,
      "tracks": [{"property": "position", "keys": [[0, [0, 0]], [1, [100, 0]]]}]})");
    anim->Play("Anim/Loop");
    anim->Advance(2.25f);
    EXPECT_TRUE(anim->isPlaying());
    EXPECT_NEAR(anim->time(), 0.25f, 1e-4f);
    EXPECT_NEAR(obj->transform().anchoredPosition.x, 25, 1e-3f);

    Time::SetFixedStep(0.1);
    anim->speed = 2;
    anim->Play("");
    scene.Frame();
    EXPECT_NEAR(anim->time(), 0.2f, 1e-4f);
    anim->speed = -1;
    scene.Frame();
    EXPECT_NEAR(anim->time(), 0.2f, 1e-4f) << "a negative speed holds";
    anim->speed = 1;
    anim->Stop();
    scene.Frame();
    EXPECT_FALSE(anim->isPlaying());
    EXPECT_NEAR(anim->time(), 0.2f, 1e-4f) << "stopped where it was";
}

TEST_F(AnimatorTest, EventsFireOncePerPassInOrderAcrossSkippedFramesAndTheLoop) {
    Write("Anim/Events.json", R"({"length": 1, "loop": true, "events": [
      {"time": 0.9, "function": "d"}, {"time": 0, "function": "a", "argument": "start"},
      {"time": 0.5, "function": "c", "argument": "x"}, {"time": 0.2, "function": "b"},
      {"time": 0.5, "function": "c2"}]})");
    std::vector<std::string> log, second;
    AddRecorder(log);
    AddRecorder(second);
    anim->Play("Anim/Events");
    anim->Advance(0.1f);
    EXPECT_EQ(log, (std::vector<std::string>{"a:start"}));
    anim->Advance(0.05f);
    EXPECT_EQ(log.size(), 1u) << "nothing new";
    log.clear();
    anim->Advance(0.5f);  // 0.15 -> 0.65 jumps over b and both at 0.5
    EXPECT_EQ(log, (std::vector<std::string>{"b:", "c:x", "c2:"}));
    log.clear();
    anim->Advance(1.0f);  // 0.65 -> 1.65: the rest of this pass, then the next up to 0.65
    EXPECT_EQ(log, (std::vector<std::string>{"d:", "a:start", "b:", "c:x", "c2:"}));
    log.clear();
    anim->Advance(2.3f);  // 0.65 -> 2.95: two loop points
    EXPECT_EQ(log, (std::vector<std::string>{"d:", "a:start", "b:", "c:x", "c2:", "d:", "a:start",
                                             "b:", "c:x", "c2:", "d:"}));
    EXPECT_EQ(second.size(), 1u + 3 + 5 + 11) << "every receiver on the object gets each event";
}

TEST_F(AnimatorTest, ReceiverThatDestroysTheObjectEndsTheEvents) {
    Write("Anim/Kill.json", R"({"length": 1, "loop": true, "events": [
      {"time": 0.1, "function": "a"}, {"time": 0.2, "function": "kill"}, {"time": 0.3, "function": "c"}]})");
    std::vector<std::string> log, after;
    AddRecorder(log)->destroyOn = "kill";
    AddRecorder(after);
    anim->Play("Anim/Kill");
    Handle<Animator> h(anim);
    anim->Advance(3.0f);  // a slow frame over all of them and the loop
    EXPECT_EQ(log, (std::vector<std::string>{"a:", "kill:"}));
    EXPECT_EQ(after, (std::vector<std::string>{"a:"})) << "the next receiver is already gone";
    EXPECT_FALSE(h);
    Time::SetFixedStep(0.5);
    scene.Frame();
    scene.Frame();
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(AnimatorTest, ReceiverThatRestartsTheClipStopsTheOldPass) {
    Write("Anim/Again.json", R"({"length": 1, "events": [
      {"time": 0.1, "function": "again"}, {"time": 0.2, "function": "b"}]})");
    std::vector<std::string> log;
    struct Restarter : Recorder {
        void OnAnimationEvent(const std::string& f, const std::string& a) override {
            Recorder::OnAnimationEvent(f, a);
            if (f == "again" && ++count == 1) GetComponent<Animator>()->Play("");
        }
        int count = 0;
    };
    auto* r = obj->AddComponent<Restarter>();
    r->log = &log;
    anim->Play("Anim/Again");
    anim->Advance(0.5f);
    EXPECT_EQ(log, (std::vector<std::string>{"again:"})) << "the restart began a new pass at 0";
    EXPECT_FLOAT_EQ(anim->time(), 0);
    anim->Advance(0.5f);
    EXPECT_EQ(log, (std::vector<std::string>{"again:", "again:", "b:"}));
}

TEST_F(AnimatorTest, MissingOrMalformedClipsAreLoggedAndPlayNothing) {
    struct Case {
        const char* text;
        const char* fault;
    };
    for (Case c :
         {Case{"{ not json", "bad JSON"},
          {"[1, 2]", "should be a JSON object"},
          {R"({"tracks": []})", "no length"},
          {R"({"length": 1, "loop": 1})", "'loop'"},
          {R"({"length": 1, "tracks": [{"property": "size", "keys": [[0, 1]]}]})", "track 0"},
          {R"({"length": 1, "tracks": [{"property": "scale", "keys": []}]})", "'keys'"},
          {R"({"length": 1, "tracks": [{"property": "scale", "keys": [[0.5, 1], [0.2, 2]]}]})", "time order"},
          {R"({"length": 1, "tracks": [{"property": "position", "keys": [[0, 3]]}]})", "[x, y]"},
          {R"({"length": 1, "tracks": [{"property": "color", "keys": [[0, "#12"]]}]})", "#rrggbb"},
          {R"({"length": 1, "tracks": [{"property": "alpha", "keys": [[0, 1, "wobble"]]}]})", "ease"},
          {R"({"length": 1, "events": [{"time": -1, "function": "a"}]})", "negative"},
          {R"({"length": 1, "events": [{"time": 0.5}]})", "'function'"},
          {R"({"length": 0.5, "events": [{"time": 0.8, "function": "a"}]})", "shorter"}}) {
        errors_.clear();
        Resources::Clear();
        Write("Anim/Bad.json", c.text);
        anim->Play("Anim/Bad");
        EXPECT_FALSE(anim->isPlaying()) << c.text;
        EXPECT_TRUE(Logged({"Anim/Bad.json", c.fault})) << c.text << "\n" << Errors();
        anim->Advance(1);  // nothing to play, nothing to break
    }
    errors_.clear();
    anim->Play("Anim/Nope");
    EXPECT_FALSE(anim->isPlaying());
    EXPECT_TRUE(Logged({"Anim/Nope"})) << Errors();
}

TEST_F(AnimatorTest, ClipsAreCachedAndMissingTargetsLeftOut) {
    Write("Anim/Part.json", R"({"length": 1, "tracks": [
      {"path": "Nobody", "property": "scale", "keys": [[0, 2]]},
      {"property": "alpha", "keys": [[0, 0.5]]},
      {"property": "rotation", "keys": [[0, 30]]}]})");
    AnimationClipPtr a = Resources::LoadAnimationClip("Anim/Part");
    ASSERT_NE(a, nullptr) << Errors();
    EXPECT_EQ(Resources::LoadAnimationClip("Anim/Part"), a);
    anim->Play("Anim/Part");  // obj has no Graphic for the alpha track
    EXPECT_TRUE(anim->isPlaying());
    EXPECT_FLOAT_EQ(obj->transform().localRotation, 30) << "the other tracks still play";
    EXPECT_FLOAT_EQ(obj->transform().localScale.x, 1);
}

TEST_F(AnimatorTest, PrefabAnimatorPlaysOnEnableAndItsCopyAnimatesItself) {
    Write("Anim/Grow.json", R"({"length": 1, "loop": true,
      "tracks": [{"path": "Dot", "property": "scale", "keys": [[0, 1], [1, 2]]}]})");
    Write("Prefabs/Ring.json", R"({"components": [{"type": "Animator", "clip": "Anim/Grow", "speed": 0.5}],
      "children": [{"name": "Dot"}]})");
    GameObject* ring = Resources::Instantiate("Prefabs/Ring", nullptr);
    ASSERT_NE(ring, nullptr) << Errors();
    auto* a = ring->GetComponent<Animator>();
    ASSERT_TRUE(a && a->isPlaying()) << Errors();
    Time::SetFixedStep(0.5);
    scene.Frame();
    GameObject* dot = ring->Find("Dot");
    EXPECT_FLOAT_EQ(dot->transform().localScale.x, 1.25f);

    a->playOnEnable = false;  // the copy goes on from where the original is
    GameObject* copy = GameObject::Instantiate(ring, nullptr);
    scene.Frame();
    EXPECT_FLOAT_EQ(copy->Find("Dot")->transform().localScale.x, 1.5f) << "the copy animates its own tree";
    EXPECT_FLOAT_EQ(dot->transform().localScale.x, 1.5f);
    a->playOnEnable = true;
    ring->SetActive(false);
    ring->SetActive(true);
    EXPECT_FLOAT_EQ(a->time(), 0) << "playOnEnable restarts";
}

}  // namespace
}  // namespace eng
