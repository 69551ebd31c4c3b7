#include "game/tables/Language.h"

#include <array>

namespace game {

std::string_view LanguageName(Language language) {
    static constexpr std::array<std::string_view, 11> names = {"CN", "EN", "TW", "VN", "ES", "KR",
                                                               "ID", "DE", "TH", "JP", "FR"};
    auto index = static_cast<int32_t>(language);
    if (index < 0 || index >= static_cast<int32_t>(names.size())) return {};
    return names[static_cast<size_t>(index)];
}

}  // namespace game
