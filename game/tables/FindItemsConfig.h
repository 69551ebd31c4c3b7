#pragma once
// The default level order of 52 levels keyed by id, filled on first use. Read only to seed the
// level order when no stored order exists.
#include <map>

#include "game/tables/Class_FindItemsConfig.h"

namespace game {

struct FindItemsConfig {
    static const std::map<double, Class_FindItemsConfig>& list();
};

}  // namespace game
