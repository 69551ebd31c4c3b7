#pragma once
// Receives the "EndOfGuessing" event of an animation and passes it on to the callbacks its owner set.
#include <functional>

#include "engine/anim/AnimationEventReceiver.h"
#include "engine/core/Component.h"
#include "game/Game.h"

namespace game {

class AnimatorEvent : public Component, public IAnimationEventReceiver {
public:
    std::function<void(bool)> callBack;
    std::function<void()> callback;
    bool isRight = false;

    void SetData(std::function<void(bool)> cb, bool right);
    void SetData(std::function<void()> cb);
    void EndOfGuessing();

    void OnAnimationEvent(const std::string& function, const std::string& argument) override;
};

}  // namespace game
