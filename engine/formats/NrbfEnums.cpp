#include "engine/formats/NrbfEnums.h"

namespace eng {

std::string_view NrbfPrimitiveName(NrbfPrimitiveType t) {
    switch (t) {
        case NrbfPrimitiveType::Boolean:
            return "Boolean";
        case NrbfPrimitiveType::Double:
            return "Double";
        case NrbfPrimitiveType::Int32:
            return "Int32";
        case NrbfPrimitiveType::Int64:
            return "Int64";
        case NrbfPrimitiveType::Single:
            return "Single";
        case NrbfPrimitiveType::String:
            return "String";
        default:
            return "unsupported";
    }
}

}  // namespace eng
