#pragma once
// The display languages; the value is what the record's curLanguage stores.
#include <cstdint>
#include <string_view>

#include "game/Game.h"

namespace game {

enum class Language : int32_t {
    CN = 0,
    EN = 1,
    TW = 2,
    VN = 3,
    ES = 4,
    KR = 5,
    ID = 6,
    DE = 7,
    TH = 8,
    JP = 9,
    FR = 10
};

// The member's name ("CN", "EN", ...), which analytics events report; "" for a value outside the list.
std::string_view LanguageName(Language language);

}  // namespace game
