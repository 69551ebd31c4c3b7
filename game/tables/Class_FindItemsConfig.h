#pragma once
// One level of the default level order: level number -> board number.
#include "game/Game.h"

namespace game {

struct Class_FindItemsConfig {
    double id = 0;     // the level number
    double Level = 0;  // the board number ("UIFindItemsLevel" + Level)
};

}  // namespace game
