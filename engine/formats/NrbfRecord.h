#pragma once
// The records of a parsed MS-NRBF stream: class instances, strings and arrays, each under its
// object id. Members keep their declared type as the stream gives it.
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "engine/formats/NrbfEnums.h"
#include "engine/formats/NrbfValue.h"

namespace eng {

struct NrbfMember {
    std::string name;
    NrbfBinaryType binaryType = NrbfBinaryType::Primitive;
    NrbfPrimitiveType primitiveType = NrbfPrimitiveType::None;  // Primitive and PrimitiveArray
    std::string className;                                      // SystemClass and Class
    NrbfValue value;
};

struct NrbfClass {
    std::string name;
    std::string library;  // empty for system classes (mscorlib)
    std::vector<NrbfMember> members;
    // The member named so, or nullptr.
    const NrbfMember* Member(std::string_view memberName) const;
};

struct NrbfString {
    std::string value;
};

struct NrbfArray {
    NrbfBinaryType elementType = NrbfBinaryType::Primitive;
    NrbfPrimitiveType primitiveType = NrbfPrimitiveType::None;  // elementType Primitive
    std::string className;                                      // elementType SystemClass / Class
    std::vector<NrbfValue> elements;
};

using NrbfRecord = std::variant<NrbfClass, NrbfString, NrbfArray>;

}  // namespace eng
