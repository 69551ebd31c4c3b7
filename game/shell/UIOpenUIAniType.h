#pragma once
// The transition a screen plays when it is shown.
#include <cstdint>
#include <optional>
#include <string_view>

namespace game {

enum class UIOpenUIAniType : int32_t {
    None = 0,
    PopIn = 1,
    FadeIn = 2,
    MoveUpIn = 3,
    MoveDownIn = 4,
    MoveLeftIn = 5,
    MoveRightIn = 6
};

// By member name ("PopIn"); none for an unknown name.
std::optional<UIOpenUIAniType> ParseUIOpenUIAniType(std::string_view name);

}  // namespace game
