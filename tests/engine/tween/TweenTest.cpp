#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/TimeState.h"
#include "engine/tween/Tweens.h"

using namespace eng;

namespace {

class TweenTest : public ::testing::Test {
protected:
    void SetUp() override {
        Time::SetFixedStep(0.25);
        obj = scene.CreateObject("obj");
    }
    float X() const { return obj->transform().localPosition().x; }
    float Y() const { return obj->transform().localPosition().y; }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) scene.Frame();
    }

    TimeState clock;  // the test's own, fresh each time; it outlives the scene
    Scene scene;
    GameObject* obj = nullptr;
};

TEST_F(TweenTest, LinearTimingAndOneCompletionAtTheEnd) {
    int completed = 0, updates = 0;
    auto t = Tweens::LocalMoveX(obj, 100, 1)
                 ->SetEase(Ease::Linear)
                 ->OnComplete([&] { ++completed; })
                 ->OnUpdate([&] { ++updates; });
    EXPECT_EQ(X(), 0);
    Frames(2);
    EXPECT_FLOAT_EQ(X(), 50);
    EXPECT_TRUE(t->IsPlaying());
    Frames(1);
    EXPECT_FLOAT_EQ(X(), 75);
    EXPECT_EQ(completed, 0);
    Frames(1);
    EXPECT_FLOAT_EQ(X(), 100);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(t->IsActive());
    Frames(2);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(updates, 4);
    EXPECT_EQ(TweenManager::For(scene).count(), 0);
}

TEST_F(TweenTest, DefaultEaseIsOutQuad) {
    Tweens::LocalMoveX(obj, 100, 1);
    Frames(2);
    EXPECT_FLOAT_EQ(X(), 75);
}

struct EaseCase {
    Ease ease;
    float half;
};

TEST(EaseTest, CurvesRunFromZeroToOneThroughTheirMidpoints) {
    const float s = std::sqrt(0.5f);
    for (EaseCase c : {EaseCase{Ease::Linear, 0.5f},
                       {Ease::InQuad, 0.25f},
                       {Ease::OutQuad, 0.75f},
                       {Ease::InOutQuad, 0.5f},
                       {Ease::InCubic, 0.125f},
                       {Ease::OutCubic, 0.875f},
                       {Ease::InOutCubic, 0.5f},
                       {Ease::InSine, 1 - s},
                       {Ease::OutSine, s},
                       {Ease::InOutSine, 0.5f},
                       {Ease::InBack, -0.0876975f},
                       {Ease::OutBack, 1.0876975f},
                       {Ease::OutBounce, 0.765625f},
                       {Ease::OutElastic, 1.015625f}}) {
        SCOPED_TRACE(static_cast<int>(c.ease));
        EXPECT_NEAR(EaseValue(c.ease, 0), 0, 1e-6);
        EXPECT_NEAR(EaseValue(c.ease, 1), 1, 1e-6);
        EXPECT_NEAR(EaseValue(c.ease, 0.5f), c.half, 1e-4);
        EXPECT_EQ(EaseValue(c.ease, -3), 0) << "clamped";
        EXPECT_EQ(EaseValue(c.ease, NAN), 0);
    }
}

TEST_F(TweenTest, KillStopsWhereItIsCompleteKillJumpsToTheEnd) {
    int completed = 0;
    auto t = Tweens::LocalMoveX(obj, 100, 1)->SetEase(Ease::Linear)->OnComplete([&] { ++completed; });
    Frames(1);
    t->Kill();
    Frames(2);
    EXPECT_FLOAT_EQ(X(), 25);
    EXPECT_EQ(completed, 0);
    EXPECT_FALSE(t->IsActive());

    auto u = Tweens::LocalMoveX(obj, 200, 1)->OnComplete([&] { ++completed; });
    Frames(1);
    u->Kill(true);
    EXPECT_FLOAT_EQ(X(), 200);
    EXPECT_EQ(completed, 1);
    u->Kill(true);
    u->Complete();
    Frames(2);
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, CompleteBeforeItStartedStillReadsTheStart) {
    obj->transform().SetLocalPosition({40, 0, 0});
    int completed = 0;
    auto t = Tweens::LocalMoveX(obj, 100, 1)->SetLoops(2, LoopType::Yoyo)->OnComplete([&] { ++completed; });
    t->Complete();
    EXPECT_FLOAT_EQ(X(), 40) << "a yoyo of two loops ends where it began";
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, DestroyedTargetEndsTheTweenWithoutCallbacks) {
    int calls = 0;
    auto t = Tweens::Scale(obj, {2, 2, 1}, 1)->OnComplete([&] { ++calls; });
    auto d = Tweens::Delay(obj, 0.5f, [&] { ++calls; });
    Frames(1);
    int updatesBefore = calls;
    t->OnUpdate([&] { ++calls; });
    GameObject::Destroy(obj);
    Frames(4);  // the object is freed after the first of these
    EXPECT_EQ(calls, updatesBefore);
    EXPECT_FALSE(t->IsActive());
    EXPECT_FALSE(d->IsActive());
    t->Complete();  // on a dead target: nothing
    EXPECT_EQ(calls, updatesBefore);
    EXPECT_EQ(TweenManager::For(scene).count(), 0);
}

TEST_F(TweenTest, DelayWaitsAndTheStartIsReadWhenItBegins) {
    auto t = Tweens::LocalMoveX(obj, 100, 1)->SetEase(Ease::Linear)->SetDelay(0.5f);
    Frames(1);
    EXPECT_EQ(X(), 0);
    obj->transform().SetLocalPosition({60, 0, 0});  // moved during the delay
    Frames(1);
    EXPECT_FLOAT_EQ(X(), 60) << "starts at the end of the delay, from where the object is then";
    Frames(2);
    EXPECT_FLOAT_EQ(X(), 80);

    int fired = 0;
    Tweens::Delay(nullptr, 0.6f, [&] { ++fired; });
    Frames(2);
    EXPECT_EQ(fired, 0);
    Frames(1);
    EXPECT_EQ(fired, 1);
}

struct LoopCase {
    LoopType type;
    std::vector<float> xs;  // after each half second
};

TEST_F(TweenTest, LoopsRestartOrYoyo) {
    Time::SetFixedStep(0.5);
    for (const LoopCase& c : {LoopCase{LoopType::Yoyo, {50, 100, 50, 0, 0}},
                              LoopCase{LoopType::Restart, {50, 0, 50, 100, 100}}}) {
        SCOPED_TRACE(c.type == LoopType::Yoyo ? "yoyo" : "restart");
        obj->transform().SetLocalPosition({0, 0, 0});
        int completed = 0;
        Tweens::LocalMoveX(obj, 100, 1)->SetEase(Ease::Linear)->SetLoops(2, c.type)->OnComplete([&] {
            ++completed;
        });
        std::vector<float> xs;
        for (size_t i = 0; i < c.xs.size(); ++i) {
            Frames(1);
            xs.push_back(X());
            EXPECT_EQ(completed, i >= 3 ? 1 : 0) << "after step " << i;
        }
        EXPECT_EQ(xs, c.xs);
    }
}

TEST_F(TweenTest, ZeroDurationCompletesOnItsFirstTick) {
    int completed = 0;
    Tweens::LocalMoveY(obj, 30, 0)->OnComplete([&] { ++completed; });
    Tweens::Delay(obj, 0, [&] { ++completed; });
    EXPECT_EQ(Y(), 0);
    Frames(1);
    EXPECT_EQ(Y(), 30);
    EXPECT_EQ(completed, 2);
    Frames(1);
    EXPECT_EQ(completed, 2);
}

TEST_F(TweenTest, TweensMadeDuringATickStartOnTheNext) {
    TweenPtr second;
    Tweens::Delay(obj, 0.25f, [&] { second = Tweens::LocalMoveX(obj, 100, 1)->SetEase(Ease::Linear); });
    Frames(1);
    ASSERT_TRUE(second);
    EXPECT_EQ(X(), 0);
    Frames(1);
    EXPECT_FLOAT_EQ(X(), 25);
}

TEST_F(TweenTest, PauseHoldsAndPlayResumes) {
    auto t = Tweens::LocalMoveX(obj, 100, 1)->SetEase(Ease::Linear);
    Frames(1);
    t->Pause();
    EXPECT_FALSE(t->IsPlaying());
    Frames(2);
    EXPECT_FLOAT_EQ(X(), 25);
    t->Play();
    Frames(1);
    EXPECT_FLOAT_EQ(X(), 50);
}

TEST_F(TweenTest, AutoKillOffKeepsItForARestart) {
    int completed = 0;
    auto t = Tweens::LocalMoveX(obj, 100, 0.5f)->SetEase(Ease::Linear)->SetAutoKill(false)->OnComplete([&] {
        ++completed;
    });
    Frames(3);
    EXPECT_TRUE(t->IsActive());
    EXPECT_TRUE(t->IsComplete());
    EXPECT_FALSE(t->IsPlaying());
    t->Restart();
    EXPECT_EQ(X(), 0);
    Frames(1);
    EXPECT_FLOAT_EQ(X(), 50);
    Frames(1);
    EXPECT_EQ(completed, 2);
}

TEST_F(TweenTest, KillByTargetLeavesOthersPlaying) {
    GameObject* other = scene.CreateObject("other");
    int completed = 0;
    Tweens::LocalMoveX(obj, 100, 1)->OnComplete([&] { ++completed; });
    Tweens::Rotate(obj, 90, 1);
    auto keep = Tweens::LocalMoveX(other, 100, 1);
    Frames(1);
    EXPECT_EQ(Tweens::Kill(obj), 2);
    EXPECT_TRUE(keep->IsActive());
    EXPECT_EQ(completed, 0);

    Tweens::LocalMoveX(obj, 300, 1)->OnComplete([&] { ++completed; });
    EXPECT_EQ(Tweens::Kill(obj, true), 1) << "waiting tweens count too";
    EXPECT_EQ(X(), 300);
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, MissingTargetGivesADeadTweenAndALog) {
    std::vector<std::string> errors;
    Log::SetConsoleEnabled(false);
    int hook = Log::AddHook([&](const std::string& m, const std::string&, LogType type) {
        if (type == LogType::Error) errors.push_back(m);
    });
    auto t = Tweens::Scale(nullptr, {1, 1, 1}, 1)->SetEase(Ease::Linear)->SetDelay(-1)->OnComplete([] {});
    Tweens::LocalMoveX(obj, 1, NAN);
    Log::RemoveHook(hook);
    Log::SetConsoleEnabled(true);
    EXPECT_FALSE(t->IsActive());
    EXPECT_EQ(errors.size(), 3u);
    Frames(1);
    EXPECT_EQ(X(), 1) << "a bad duration becomes 0";
}

struct SeqRow {
    float x, rot, y, scale;
    int callbacks, completed;
};

TEST_F(TweenTest, SequenceAppendJoinIntervalCallbackAndInsertTimings) {
    int callbacks = 0, completed = 0;
    auto s = Tweens::Sequence(obj);
    s->Append(Tweens::LocalMoveX(obj, 100, 1)->SetEase(Ease::Linear))
        ->Join(Tweens::Rotate(obj, 90, 0.5f)->SetEase(Ease::Linear))
        ->AppendInterval(0.5f)
        ->AppendCallback([&] { ++callbacks; })
        ->Append(Tweens::LocalMoveY(obj, 50, 0.5f)->SetEase(Ease::Linear))
        ->Insert(0.25f, Tweens::Scale(obj, {2, 2, 1}, 0.5f)->SetEase(Ease::Linear));
    s->OnComplete([&] { ++completed; });
    EXPECT_FLOAT_EQ(s->duration(), 2);
    const SeqRow rows[] = {
        {25, 45, 0, 1, 0, 0},   {50, 90, 0, 1.5f, 0, 0}, {75, 90, 0, 2, 0, 0},
        {100, 90, 0, 2, 0, 0},  {100, 90, 0, 2, 0, 0},   {100, 90, 0, 2, 1, 0},
        {100, 90, 25, 2, 1, 0}, {100, 90, 50, 2, 1, 1},  {100, 90, 50, 2, 1, 1},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        Frames(1);
        SCOPED_TRACE("t = " + std::to_string(0.25 * static_cast<double>(i + 1)));
        const SeqRow& r = rows[i];
        EXPECT_FLOAT_EQ(X(), r.x);
        EXPECT_FLOAT_EQ(obj->transform().localRotation, r.rot);
        EXPECT_FLOAT_EQ(Y(), r.y);
        EXPECT_FLOAT_EQ(obj->transform().localScale.x, r.scale);
        EXPECT_EQ(callbacks, r.callbacks);
        EXPECT_EQ(completed, r.completed);
    }
    EXPECT_FALSE(s->IsActive());
}

TEST_F(TweenTest, SequencedTweensReadTheirStartWhenReached) {
    Time::SetFixedStep(0.5);
    auto s = Tweens::Sequence(obj)
                 ->Append(Tweens::LocalMoveX(obj, 100, 1)->SetEase(Ease::Linear))
                 ->Append(Tweens::LocalMoveX(obj, 0, 1)->SetEase(Ease::Linear));
    std::vector<float> xs;
    for (int i = 0; i < 4; ++i) {
        Frames(1);
        xs.push_back(X());
    }
    EXPECT_EQ(xs, (std::vector<float>{50, 100, 50, 0}));

    // A restart loop goes back to the first tween's start and fires its callbacks again.
    int calls = 0;
    obj->transform().SetLocalPosition({0, 0, 0});
    Tweens::Sequence(obj)
        ->Append(Tweens::LocalMoveX(obj, 100, 1)->SetEase(Ease::Linear))
        ->AppendCallback([&] { ++calls; })
        ->SetLoops(2);
    xs.clear();
    for (int i = 0; i < 4; ++i) {
        Frames(1);
        xs.push_back(X());
    }
    EXPECT_EQ(xs, (std::vector<float>{50, 0, 50, 100}));
    EXPECT_EQ(calls, 2);
}

TEST_F(TweenTest, SequenceRefusesBadChildrenAndDiesWithItsTarget) {
    Log::SetConsoleEnabled(false);
    auto s = Tweens::Sequence(obj);
    auto child = Tweens::LocalMoveX(obj, 100, 1);
    s->Append(child)->Append(child)->Append(s)->Append(nullptr);
    Log::SetConsoleEnabled(true);
    EXPECT_FLOAT_EQ(s->duration(), 1) << "only the first append counts";

    int calls = 0;
    s->OnComplete([&] { ++calls; });
    child->OnComplete([&] { ++calls; });
    Frames(1);
    GameObject::Destroy(obj);
    Frames(5);
    EXPECT_FALSE(s->IsActive());
    EXPECT_FALSE(child->IsActive());
    EXPECT_EQ(calls, 0);
}

}  // namespace

namespace {

TEST_F(TweenTest, CallbacksThatCompleteOrKillTheirOwnTweenDoNotReenter) {
    int completed = 0;
    TweenPtr t = Tweens::LocalMoveX(obj, 100, 1)->SetEase(Ease::Linear)->OnComplete([&] { ++completed; });
    t->OnUpdate([&] {
        if (X() >= 50) t->Complete();
    });
    Frames(3);
    EXPECT_FLOAT_EQ(X(), 100);
    EXPECT_EQ(completed, 1);
    t->OnUpdate(nullptr);

    int after = 0;
    SequencePtr seq;
    seq = Tweens::Sequence(obj)
              ->Append(Tweens::LocalMoveY(obj, 10, 0.25f))
              ->AppendCallback([&] { seq->Kill(true); })
              ->Append(Tweens::LocalMoveY(obj, 20, 0.25f))
              ->AppendCallback([&] { ++after; });
    Frames(4);
    EXPECT_FALSE(seq->IsActive());
    EXPECT_FLOAT_EQ(Y(), 20) << "killed with completion: it ends at its end";
}

}  // namespace

// The scene owns its manager: a Clear ends every tween (those bound to nothing too) and the same
// manager plays on; the scene's end ends what is left, with no callback.
TEST(TweenOwnership, TheScenesClearAndEndEndItsTweens) {
    TimeState clock;
    Time::SetFixedStep(0.25);
    int fired = 0;
    TweenPtr loose, bound;
    {
        Scene scene;
        scene.MakeCurrent();
        EXPECT_EQ(TweenManager::Find(scene), nullptr) << "made on first use";
        loose = Tweens::Delay(nullptr, 1, [&] { ++fired; });
        TweenManager* manager = TweenManager::Find(scene);
        ASSERT_NE(manager, nullptr);
        scene.Clear();
        EXPECT_FALSE(loose->IsActive());
        EXPECT_EQ(manager->count(), 0);

        GameObject* obj = scene.CreateObject("obj");
        bound = Tweens::Delay(obj, 0.5f, [&] { ++fired; });
        EXPECT_EQ(&TweenManager::For(scene), manager);
        for (int i = 0; i < 3; ++i) scene.Frame();
        EXPECT_EQ(fired, 1) << "the manager plays on after a Clear";
        bound = Tweens::Delay(obj, 5, [&] { ++fired; });
        EXPECT_TRUE(bound->IsActive());
    }
    EXPECT_FALSE(bound->IsActive());
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(Scene::Current(), nullptr);
}
