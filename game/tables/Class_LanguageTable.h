#pragma once
// One row of the language table: an id and its text in every column.
#include <cstdint>
#include <string>

#include "game/Game.h"

namespace game {

struct Class_LanguageTable {
    double LanguageID = 0;
    std::string CN, TW, EN, VN, RU, ES, KR, ID, DE, TH, JP, FR;

    // The column a record's curLanguage reads: EN for 1 and for any value outside the list. RU is
    // filled but no language reads it.
    const std::string& ForLanguage(int32_t curLanguage) const;
};

}  // namespace game
