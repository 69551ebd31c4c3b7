#pragma once
// Implemented by components that an animation clip's events call by name.
#include <string>

namespace eng {

struct IAnimationEventReceiver {
    virtual ~IAnimationEventReceiver() = default;
    // function: the event's function name; argument: its string argument ("" when none).
    virtual void OnAnimationEvent(const std::string& function, const std::string& argument) = 0;
};

}  // namespace eng
