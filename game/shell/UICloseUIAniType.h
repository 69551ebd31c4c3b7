#pragma once
// The transition a screen plays when it closes itself (UIBase::DoCloseUI).
#include <cstdint>
#include <optional>
#include <string_view>

namespace game {

enum class UICloseUIAniType : int32_t {
    None = 0,
    PopOut = 1,
    FadeOut = 2,
    MoveUpOut = 3,
    MoveDownOut = 4,
    MoveLeftOut = 5,
    MoveRightOut = 6
};

// By member name ("PopOut"); none for an unknown name.
std::optional<UICloseUIAniType> ParseUICloseUIAniType(std::string_view name);

}  // namespace game
