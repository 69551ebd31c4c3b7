#pragma once
// The clips AudioController::SetPlaySource loads from "Sound/" + the value's name.
#include <cstdint>
#include <string_view>

namespace game {

enum class AudioSourceType : int32_t {
    CombineFailSound = 0,
    CombineSucceedSound = 1,
    UniversalButtonSound = 2,
    RotarySound = 3,
    GetCoinSound = 4,
    GetPaypalSound = 5,
    Deal = 6,
    PassGame = 7,
};

// The value's name ("Deal"); empty for a value outside the enum.
std::string_view AudioSourceTypeName(AudioSourceType type);

}  // namespace game
