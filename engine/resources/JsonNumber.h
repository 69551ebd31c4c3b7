#pragma once
// A content file's JSON number as a float. The parser keeps numbers as doubles or 64-bit integers;
// a double beyond the float range (1e39, a 40-digit integer) has no float, and converting one
// anyway is undefined behaviour, so the readers ask here first.
#include <nlohmann/json_fwd.hpp>

namespace eng {

// False, out untouched, when v is not a number or lies outside the finite float range.
bool JsonFloat(const nlohmann::json& v, float& out);

}  // namespace eng
