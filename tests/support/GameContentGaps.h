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
        {"no prefab 'Prefabs/UI/UIMain'", T::AnyNumber},
        {"the screen 'UIMain' could not be created", T::AnyNumber},
        {"no prefab 'Prefabs/UI/UILevelPass'", T::AnyNumber},
        {"the screen 'UILevelPass' could not be created", T::AnyNumber},
        {"no prefab 'Prefabs/UI/UIHome'", T::AnyNumber},
        {"the screen 'UIHome' could not be created", T::AnyNumber},
        // The kit's pictures, which the tutorial and the skip offer draw.
        {"no atlas folder 'Atlas/Guide'", T::AnyNumber},
        {"no atlas folder 'Atlas/UIMain'", T::AnyNumber},
        {"sprite 'Atlas/Guide/", T::AnyNumber},
        {"sprite 'Atlas/UIMain/", T::AnyNumber},
        {"no picture 'Atlas/Guide/", T::AnyNumber},
    };
}

}  // namespace test_support
