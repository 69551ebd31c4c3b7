#pragma once
// The clips that code asks the audio manager for, by name: the clip assets carry exactly these names.
#include <cstdint>
#include <string_view>

namespace game {

enum class SoundsEffect : int32_t {
    BGM = 0,
    CorrectOperation = 1,
    OpenLevelPass = 2,
    OperationFailed = 3,
    UniversalBtnClick = 4,
    FindRight = 5,
};

// The value's name ("CorrectOperation"); empty for a value outside the enum.
std::string_view SoundsEffectName(SoundsEffect sound);

}  // namespace game
