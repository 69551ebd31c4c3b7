#include <array>
#include <string_view>

#include "game/shell/UICloseUIAniType.h"
#include "game/shell/UIOpenUIAniType.h"

namespace game {
namespace {

template <class E, std::size_t N>
std::optional<E> ByName(std::string_view name, const std::array<std::string_view, N>& names) {
    for (std::size_t i = 0; i < N; ++i)
        if (names[i] == name) return static_cast<E>(i);
    return std::nullopt;
}

}  // namespace

std::optional<UIOpenUIAniType> ParseUIOpenUIAniType(std::string_view name) {
    static constexpr std::array<std::string_view, 7> names{
        "None", "PopIn", "FadeIn", "MoveUpIn", "MoveDownIn", "MoveLeftIn", "MoveRightIn"};
    return ByName<UIOpenUIAniType>(name, names);
}

std::optional<UICloseUIAniType> ParseUICloseUIAniType(std::string_view name) {
    static constexpr std::array<std::string_view, 7> names{
        "None", "PopOut", "FadeOut", "MoveUpOut", "MoveDownOut", "MoveLeftOut", "MoveRightOut"};
    return ByName<UICloseUIAniType>(name, names);
}

}  // namespace game
