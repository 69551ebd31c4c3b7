#include "engine/tween/Sequence.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"

namespace eng {

Sequence::Sequence(GameObject* target) : Tween(target, 0) {
    ease_ = Ease::Linear;
}

SequencePtr Sequence::Self() {
    return std::static_pointer_cast<Sequence>(shared_from_this());
}

bool Sequence::CanAdd(const TweenPtr& t, const char* what) {
    auto fail = [&](const char* why) {
        Log::Error(std::string("Sequence::") + what + ": " + why);
        return false;
    };
    if (started_) return fail("the sequence is already playing");
    if (!t) return fail("no tween");
    if (t->killed_) return fail("the tween was killed");
    if (t->parent_) return fail("the tween is already in a sequence");
    if (t->started_) return fail("the tween is already playing");
    for (Sequence* s = this; s; s = s->parent_)
        if (s == t.get()) return fail("a sequence cannot contain itself");
    return true;
}

void Sequence::Add(float time, TweenPtr t) {
    if (t->loops_ < 0) {
        Log::Warning("Sequence: a nested tween cannot loop forever; it plays once");
        t->loops_ = 1;
    }
    t->parent_ = this;
    duration_ = std::max(duration_, time + t->SeqLength());
    lastStart_ = time;
    auto at = std::upper_bound(items_.begin(), items_.end(), time,
                               [](float v, const Item& i) { return v < i.time; });
    items_.insert(at, Item{time, std::move(t), nullptr});
}

SequencePtr Sequence::Append(TweenPtr t) {
    if (CanAdd(t, "Append")) Add(duration_, std::move(t));
    return Self();
}

SequencePtr Sequence::Join(TweenPtr t) {
    if (CanAdd(t, "Join")) Add(lastStart_, std::move(t));
    return Self();
}

SequencePtr Sequence::Insert(float time, TweenPtr t) {
    if (!(std::isfinite(time) && time >= 0)) {
        Log::Error("Sequence::Insert: " + std::to_string(time) + " is not a time");
        return Self();
    }
    if (CanAdd(t, "Insert")) Add(time, std::move(t));
    return Self();
}

SequencePtr Sequence::AppendInterval(float seconds) {
    if (started_) {
        Log::Error("Sequence::AppendInterval: the sequence is already playing");
    } else if (!(std::isfinite(seconds) && seconds >= 0)) {
        Log::Error("Sequence::AppendInterval: " + std::to_string(seconds) + " is not a time");
    } else {
        duration_ += seconds;
    }
    return Self();
}

SequencePtr Sequence::AppendCallback(std::function<void()> fn) {
    return InsertCallback(duration_, std::move(fn));
}

SequencePtr Sequence::InsertCallback(float time, std::function<void()> fn) {
    if (started_) {
        Log::Error("Sequence::InsertCallback: the sequence is already playing");
    } else if (!(std::isfinite(time) && time >= 0)) {
        Log::Error("Sequence::InsertCallback: " + std::to_string(time) + " is not a time");
    } else if (fn) {
        duration_ = std::max(duration_, time);
        auto at = std::upper_bound(items_.begin(), items_.end(), time,
                                   [](float v, const Item& i) { return v < i.time; });
        items_.insert(at, Item{time, nullptr, std::move(fn)});
    }
    return Self();
}

void Sequence::Render(float pos, int loop, bool) {
    float frac = duration_ > 0 ? pos / duration_ : 1;
    if (yoyo() && loop % 2 == 1) frac = 1 - frac;
    float p = std::clamp(EaseValue(ease_, frac) * duration_, 0.f, duration_);
    if (loop != lastLoop_) {
        // Finish the loop it was in, then begin the new one from its start.
        bool wasBackward = yoyo() && lastLoop_ % 2 == 1;
        Advance(lastPos_, wasBackward ? 0 : duration_);
        if (killed_) return;
        if (yoyo()) {
            lastPos_ = wasBackward ? 0 : duration_;
        } else {
            RewindValues();
            lastPos_ = -1;
        }
        lastLoop_ = loop;
    }
    Advance(lastPos_, p);
    lastPos_ = p;
}

void Sequence::Advance(float from, float to) {
    // Items cannot change while playing (adding is refused), so indices hold across callbacks.
    if (to >= from) {
        for (size_t i = 0; i < items_.size() && items_[i].time <= to; ++i) {
            Item& it = items_[i];
            if (it.tween) {
                Tween& c = *it.tween;
                float local = to - it.time;
                if (c.killed_ || (c.completed_ && local >= c.SeqLength())) continue;
                c.SeqGoto(local);
            } else if (it.time > from) {
                auto fn = it.fn;
                fn();
            }
            if (killed_) return;
        }
    } else {
        for (size_t i = items_.size(); i-- > 0;) {
            Item& it = items_[i];
            if (it.time > from) continue;
            if (it.tween) {
                Tween& c = *it.tween;
                float local = to - it.time;
                if (c.killed_ || !c.started_ || local >= c.SeqLength()) continue;
                c.SeqGoto(local);
            } else if (it.time >= to && it.time < from) {
                auto fn = it.fn;
                fn();
            }
            if (killed_) return;
        }
    }
}

void Sequence::RewindValues() {
    // Backwards, so a value several tweens drive ends at the first one's start.
    for (size_t i = items_.size(); i-- > 0;)
        if (items_[i].tween && items_[i].tween->started_) items_[i].tween->SeqGoto(-1);
    lastPos_ = -1;
    lastLoop_ = 0;
}

void Sequence::OnKilled() {
    for (auto& it : items_)
        if (it.tween) it.tween->MarkKilled();
}

void Sequence::ReleaseCallbacks() {
    Tween::ReleaseCallbacks();
    auto items = std::move(items_);
    items_.clear();
    for (auto& it : items)
        if (it.tween) it.tween->ReleaseCallbacks();
}

}  // namespace eng
