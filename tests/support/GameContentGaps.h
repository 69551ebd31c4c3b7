#pragma once
// Errors the game logs today only because content of later work is not in content/ yet: the HUD
// screen, the level boards and their folder. Scenario fixtures that boot the game expect them (any
// number of times); delete a line when its content lands, and keep every other error failing.
#include <vector>

#include "engine/host/TestHost.h"

namespace test_support {

inline std::vector<eng::TestHost::ExpectedError> GameContentGaps() {
    using T = eng::TestHost::Times;
    return {
        {"Resources::List: cannot read folder 'Prefabs/FindItems'", T::AnyNumber},
        {"no prefab 'Prefabs/UI/UIMain'", T::AnyNumber},
        {"the screen 'UIMain' could not be created", T::AnyNumber},
        {"no prefab 'Prefabs/FindItems/UIFindItemsLevel", T::AnyNumber},
        {"UIManager::OpenLevel: the level 'UIFindItemsLevel", T::AnyNumber},
    };
}

}  // namespace test_support
