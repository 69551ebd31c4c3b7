#pragma once
// Errors the game logs today only because content of later work is not in content/ yet: the HUD,
// result, home, tutorial and hint screens. Scenario fixtures that boot the
// game expect them (any number of times); delete a line when its content lands, and keep every other error
// failing.
#include <vector>

#include "engine/host/TestHost.h"

namespace test_support {

inline std::vector<eng::TestHost::ExpectedError> GameContentGaps() {
    using T = eng::TestHost::Times;
    return {
        {"no prefab 'Prefabs/UI/UIRate'", T::AnyNumber},
        {"the screen 'UIRate' could not be created", T::AnyNumber},
    };
}

}  // namespace test_support
