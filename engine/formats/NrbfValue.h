#pragma once
// One member value or array element of an MS-NRBF stream: null, a primitive, or a reference to a
// record by its object id (strings, classes and arrays are records).
#include <cstdint>
#include <variant>

namespace eng {

struct NrbfRef {
    int32_t id = 0;
    friend bool operator==(NrbfRef, NrbfRef) = default;
};

struct NrbfNull {
    friend bool operator==(NrbfNull, NrbfNull) = default;
};

using NrbfValue = std::variant<NrbfNull, bool, int32_t, int64_t, float, double, NrbfRef>;

}  // namespace eng
