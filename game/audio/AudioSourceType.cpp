#include "game/audio/AudioSourceType.h"

namespace game {

std::string_view AudioSourceTypeName(AudioSourceType type) {
    switch (type) {
        case AudioSourceType::CombineFailSound:
            return "CombineFailSound";
        case AudioSourceType::CombineSucceedSound:
            return "CombineSucceedSound";
        case AudioSourceType::UniversalButtonSound:
            return "UniversalButtonSound";
        case AudioSourceType::RotarySound:
            return "RotarySound";
        case AudioSourceType::GetCoinSound:
            return "GetCoinSound";
        case AudioSourceType::GetPaypalSound:
            return "GetPaypalSound";
        case AudioSourceType::Deal:
            return "Deal";
        case AudioSourceType::PassGame:
            return "PassGame";
    }
    return {};
}

}  // namespace game
