#pragma once
// The localisation table, built into the program: 40 rows keyed by LanguageID, filled on first use.
#include <map>

#include "game/tables/Class_LanguageTable.h"

namespace game {

struct LanguageTable {
    static const std::map<double, Class_LanguageTable>& list();
};

}  // namespace game
