#pragma once
// A value animated over time, bound to a target object: it dies with the target (killed, no
// callbacks). Settings chain: Tweens::Move(obj, p, 1)->SetEase(Ease::Linear)->OnComplete(fn).
// The start value is read when it starts playing, after its delay.
#include <functional>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/tween/Ease.h"

namespace eng {

class Tween;
class Sequence;
using TweenPtr = std::shared_ptr<Tween>;

enum class LoopType { Restart, Yoyo };

class Tween : public std::enable_shared_from_this<Tween> {
public:
    virtual ~Tween() = default;
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

    TweenPtr SetEase(Ease ease);
    TweenPtr SetDelay(float seconds);
    // loops < 0 plays forever; Yoyo plays every other loop backwards.
    TweenPtr SetLoops(int loops, LoopType type = LoopType::Restart);
    TweenPtr OnComplete(std::function<void()> fn);
    TweenPtr OnUpdate(std::function<void()> fn);
    // Off: a completed tween stays alive (for Restart) until killed.
    TweenPtr SetAutoKill(bool autoKill);
    // Ends and drops the tween; with complete it first jumps to the end and calls OnComplete.
    void Kill(bool complete = false);
    // Jumps to the end (the last loop's end) and calls OnComplete once.
    void Complete();
    void Pause() { playing_ = false; }
    void Play() { playing_ = true; }
    // Back to the start values and plays again, delay included.
    void Restart();

    bool IsActive() const;
    bool IsPlaying() const { return IsActive() && playing_ && !completed_; }
    bool IsComplete() const { return completed_; }
    float duration() const { return duration_; }  // one loop, without the delay
    float elapsed() const { return elapsed_; }    // since it started, delay excluded
    GameObject* target() const { return target_.get(); }
    bool inSequence() const { return parent_ != nullptr; }

    // The manager's step. False once the tween is over and may be dropped.
    bool Tick(float dt);
    // Drops the callbacks (and what they hold) of a finished tween.
    virtual void ReleaseCallbacks();

protected:
    Tween(GameObject* target, float duration);
    // Binds to a component as well: the tween dies when either goes.
    void BindComponent(Component* c);
    // Reads the start value.
    virtual void Begin() {}
    // Sets the value at eased progress t (0 start, 1 end).
    virtual void Apply(float t) = 0;
    // Shows one loop's position (0..duration); a sequence replaces it to drive its children.
    virtual void Render(float pos, int loop, bool finished);
    // Shows the start values again.
    virtual void RewindValues();
    virtual void OnKilled() {}
    bool Alive() const;
    bool yoyo() const { return loopType_ == LoopType::Yoyo; }

    float duration_;
    Ease ease_ = Ease::OutQuad;

private:
    friend class Sequence;
    float TotalDuration() const;
    void Goto(float t);
    void Finish();
    void MarkKilled();
    // Driven by a sequence: local is the time since the sequence reached it, delay included.
    void SeqGoto(float local);
    float SeqLength() const;

    Handle<GameObject> target_;
    Handle<Component> component_;
    bool hasTarget_, hasComponent_ = false;
    float delay_ = 0, delayElapsed_ = 0, elapsed_ = 0;
    int loops_ = 1;
    LoopType loopType_ = LoopType::Restart;
    bool autoKill_ = true, playing_ = true, started_ = false, completed_ = false, killed_ = false;
    bool completing_ = false, killAfterComplete_ = false;
    Sequence* parent_ = nullptr;  // the sequence that owns it
    std::function<void()> onComplete_, onUpdate_;
};

}  // namespace eng
