#include "game/audio/SoundsEffect.h"

namespace game {

std::string_view SoundsEffectName(SoundsEffect sound) {
    switch (sound) {
        case SoundsEffect::BGM:
            return "BGM";
        case SoundsEffect::CorrectOperation:
            return "CorrectOperation";
        case SoundsEffect::OpenLevelPass:
            return "OpenLevelPass";
        case SoundsEffect::OperationFailed:
            return "OperationFailed";
        case SoundsEffect::UniversalBtnClick:
            return "UniversalBtnClick";
        case SoundsEffect::FindRight:
            return "FindRight";
    }
    return {};
}

}  // namespace game
