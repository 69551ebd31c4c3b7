/*
 * Picks a row's text by language number and returns a reference into the row, so the row must
 * outlive its use. A new language needs a case here, or it reads EN.
 */
#include "game/tables/Class_LanguageTable.h"

namespace game {

const std::string& Class_LanguageTable::ForLanguage(int32_t curLanguage) const {
    switch (curLanguage) {
        case 0:
            return CN;
        case 2:
            return TW;
        case 3:
            return VN;
        case 4:
            return ES;
        case 5:
            return KR;
        case 6:
            return ID;
        case 7:
            return DE;
        case 8:
            return TH;
        case 9:
            return JP;
        case 10:
            return FR;
        default:
            return EN;
    }
}

}  // namespace game
