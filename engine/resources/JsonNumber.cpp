/*
 * Narrows a JSON number to a float, refusing what a finite float cannot hold.
 */
#include "engine/resources/JsonNumber.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

namespace eng {

bool JsonFloat(const nlohmann::json& v, float& out) {
    if (v.is_number_integer()) {  // every 64-bit integer lies inside the float range
        out = v.is_number_unsigned() ? static_cast<float>(v.get<uint64_t>())
                                     : static_cast<float>(v.get<int64_t>());
        return true;
    }
    if (!v.is_number_float()) return false;
    const double d = v.get<double>();
    // The comparison is made in double, before narrowing: 1e39 exceeds the float maximum of about
    // 3.4e38 and is refused.
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) return false;
    out = static_cast<float>(d);
    return true;
}

}  // namespace eng
