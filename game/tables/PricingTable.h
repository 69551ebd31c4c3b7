#pragma once
// The seven store products keyed by Id, filled on first use.
#include <map>

#include "game/tables/Class_PricingTable.h"

namespace game {

struct PricingTable {
    static const std::map<double, Class_PricingTable>& list();
};

}  // namespace game
