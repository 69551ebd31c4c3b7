#include "engine/tween/Tween.h"

#include <cmath>
#include <limits>

#include "engine/core/Log.h"

namespace eng {

namespace {
float CheckedTime(float seconds, const char* what) {
    if (std::isfinite(seconds) && seconds >= 0) return seconds;
    Log::Error(std::string("Tween::") + what + ": " + std::to_string(seconds) + " is not a time; 0 is used");
    return 0;
}
}  // namespace

Tween::Tween(GameObject* target, float duration)
    : duration_(CheckedTime(duration, "duration")), target_(target), hasTarget_(target != nullptr) {}

void Tween::BindComponent(Component* c) {
    component_ = Handle<Component>(c);
    hasComponent_ = c != nullptr;
}

TweenPtr Tween::SetEase(Ease ease) {
    ease_ = ease;
    return shared_from_this();
}

TweenPtr Tween::SetDelay(float seconds) {
    delay_ = CheckedTime(seconds, "SetDelay");
    return shared_from_this();
}

TweenPtr Tween::SetLoops(int loops, LoopType type) {
    if (loops == 0) {
        Log::Error("Tween::SetLoops: 0 loops; 1 is used");
        loops = 1;
    }
    loops_ = loops < 0 ? -1 : loops;
    loopType_ = type;
    return shared_from_this();
}

TweenPtr Tween::OnComplete(std::function<void()> fn) {
    onComplete_ = std::move(fn);
    return shared_from_this();
}

TweenPtr Tween::OnUpdate(std::function<void()> fn) {
    onUpdate_ = std::move(fn);
    return shared_from_this();
}

TweenPtr Tween::SetAutoKill(bool autoKill) {
    autoKill_ = autoKill;
    return shared_from_this();
}

bool Tween::Alive() const {
    return (!hasTarget_ || target_) && (!hasComponent_ || component_);
}

bool Tween::IsActive() const {
    return !killed_ && Alive();
}

float Tween::TotalDuration() const {
    return loops_ < 0 ? std::numeric_limits<float>::infinity() : duration_ * static_cast<float>(loops_);
}

void Tween::Render(float pos, int loop, bool) {
    float p = duration_ > 0 ? pos / duration_ : 1;
    if (yoyo() && loop % 2 == 1) p = 1 - p;
    Apply(EaseValue(ease_, p));
}

void Tween::RewindValues() {
    if (started_) Render(0, 0, false);
}

void Tween::Goto(float t) {
    float total = TotalDuration();
    bool finished = t >= total;
    int loop;
    float pos;
    if (finished) {
        loop = loops_ > 0 ? loops_ - 1 : 0;
        pos = duration_;
    } else if (duration_ <= 0) {
        loop = 0;
        pos = 0;
    } else {
        loop = static_cast<int>(std::floor(t / duration_));
        pos = t - static_cast<float>(loop) * duration_;
    }
    Render(pos, loop, finished);
}

bool Tween::Tick(float dt) {
    if (killed_) return false;
    if (!Alive()) {
        MarkKilled();  // the target went: no callbacks
        return false;
    }
    if (completed_ || !playing_ || parent_) return true;
    if (!(dt >= 0)) dt = 0;
    if (delayElapsed_ < delay_) {
        delayElapsed_ += dt;
        if (delayElapsed_ < delay_) return true;
        dt = delayElapsed_ - delay_;  // what is left of the frame plays
        delayElapsed_ = delay_;
    }
    if (!started_) {
        started_ = true;
        Begin();
    }
    elapsed_ += dt;
    Goto(elapsed_);
    if (onUpdate_) onUpdate_();
    if (!Alive()) MarkKilled();  // the update callback destroyed the target
    if (killed_) return false;
    if (elapsed_ >= TotalDuration()) Finish();
    return !killed_;
}

void Tween::Finish() {
    completed_ = true;
    if (onComplete_) {
        auto fn = onComplete_;  // the callback may replace it or kill this tween
        fn();
    }
    if (autoKill_ && !parent_) MarkKilled();
}

void Tween::Complete() {
    // A callback that completes or kills its own tween while it completes must not re-enter.
    if (killed_ || completed_ || completing_) return;
    struct Flag {
        bool& f;
        explicit Flag(bool& b) : f(b) { f = true; }
        ~Flag() { f = false; }
    } guard(completing_);
    if (!Alive()) {
        MarkKilled();
        return;
    }
    if (!started_) {
        started_ = true;
        Begin();
    }
    delayElapsed_ = delay_;
    if (loops_ < 0) {
        Render(duration_, 0, true);  // endless: the end of a forward loop
    } else {
        elapsed_ = TotalDuration();
        Goto(elapsed_);
    }
    if (onUpdate_) onUpdate_();
    if (!killed_ && Alive()) Finish();
    if (killAfterComplete_) MarkKilled();
}

void Tween::Kill(bool complete) {
    if (killed_) return;
    if (completing_) {
        // Asked from a callback of its own completion: finish reaching the end first.
        killAfterComplete_ = true;
        return;
    }
    if (complete) Complete();
    MarkKilled();
}

void Tween::MarkKilled() {
    if (killed_) return;
    killed_ = true;
    playing_ = false;
    OnKilled();
}

void Tween::Restart() {
    if (killed_) {
        Log::Error("Tween::Restart: the tween was killed");
        return;
    }
    RewindValues();
    elapsed_ = 0;
    delayElapsed_ = 0;
    completed_ = false;
    playing_ = true;
}

void Tween::ReleaseCallbacks() {
    onComplete_ = nullptr;
    onUpdate_ = nullptr;
}

float Tween::SeqLength() const {
    return delay_ + duration_ * static_cast<float>(loops_ < 0 ? 1 : loops_);
}

void Tween::SeqGoto(float local) {
    if (killed_) return;
    if (!Alive()) {
        MarkKilled();
        return;
    }
    float t = local - delay_;
    if (t < 0) {
        // Before its slot (a sequence looping or playing backwards): back to the start.
        if (started_) RewindValues();
        completed_ = false;
        return;
    }
    if (!started_) {
        started_ = true;
        Begin();
    }
    float total = SeqLength() - delay_;
    elapsed_ = std::min(t, total);
    Goto(elapsed_);
    if (onUpdate_) onUpdate_();
    if (killed_ || !Alive()) return;
    if (t >= total && !completed_) {
        completed_ = true;
        if (onComplete_) {
            auto fn = onComplete_;
            fn();
        }
    } else if (t < total) {
        completed_ = false;
    }
}

}  // namespace eng
