#pragma once
// application/x-www-form-urlencoded values: letters, digits and "*-._" stay, a space becomes "+",
// every other byte of the UTF-8 text becomes %XX in upper-case hex.
#include <string>
#include <string_view>

namespace eng::net {

std::string FormEncode(std::string_view value);

}  // namespace eng::net
