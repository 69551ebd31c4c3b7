#pragma once
// Tweens and callbacks on one timeline: Append puts a tween after everything so far, Join runs it
// with the one added last, Insert at a given time. Nested tweens read their start values when the
// sequence reaches them. Build it before it starts playing.
#include <functional>
#include <memory>
#include <vector>

#include "engine/tween/Tween.h"

namespace eng {

class Sequence;
using SequencePtr = std::shared_ptr<Sequence>;

class Sequence : public Tween {
public:
    explicit Sequence(GameObject* target);

    SequencePtr Append(TweenPtr t);
    SequencePtr Join(TweenPtr t);
    SequencePtr Insert(float time, TweenPtr t);
    SequencePtr AppendInterval(float seconds);
    SequencePtr AppendCallback(std::function<void()> fn);
    SequencePtr InsertCallback(float time, std::function<void()> fn);

    void ReleaseCallbacks() override;

protected:
    void Apply(float) override {}
    void Render(float pos, int loop, bool finished) override;
    void RewindValues() override;
    void OnKilled() override;

private:
    struct Item {
        float time;
        TweenPtr tween;            // or
        std::function<void()> fn;  // a callback
    };
    SequencePtr Self();
    bool CanAdd(const TweenPtr& t, const char* what);
    void Add(float time, TweenPtr t);
    void Advance(float from, float to);

    std::vector<Item> items_;  // kept in time order
    float lastStart_ = 0;      // where the last added tween starts, for Join
    float lastPos_ = -1;       // timeline position shown last; -1: nothing yet
    int lastLoop_ = 0;
};

}  // namespace eng
