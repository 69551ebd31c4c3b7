#include "game/levels/AnimatorEvent.h"

namespace game {

void AnimatorEvent::SetData(std::function<void(bool)> cb, bool right) {
    callBack = std::move(cb);
    isRight = right;
}

void AnimatorEvent::SetData(std::function<void()> cb) {
    callback = std::move(cb);
}

void AnimatorEvent::EndOfGuessing() {
    Handle<AnimatorEvent> self(this);
    if (auto cb = callBack) cb(isRight);
    if (!self) return;
    if (auto cb = callback) cb();
}

void AnimatorEvent::OnAnimationEvent(const std::string& function, const std::string&) {
    if (function == "EndOfGuessing") EndOfGuessing();
}

}  // namespace game
