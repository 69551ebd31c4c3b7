#pragma once
// Errors the game logs today only because content of later work is not in content/ yet: the HUD,
// result, home, tutorial and hint screens. Scenario fixtures that boot the
// game expect them (any number of times); delete a line when its content lands, and keep every other error
// failing.
#include <vector>

#include "engine/host/TestHost.h"

namespace test_support {

inline std::vector<eng::TestHost::ExpectedError> GameContentGaps() {
    return {};
}

}  // namespace test_support
