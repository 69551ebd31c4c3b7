#pragma once
// The enumerations of the MS-NRBF stream format (.NET BinaryFormatter), as numbered there.
#include <cstdint>
#include <string_view>

namespace eng {

enum class NrbfRecordType : uint8_t {
    SerializedStreamHeader = 0,
    ClassWithId = 1,
    SystemClassWithMembers = 2,
    ClassWithMembers = 3,
    SystemClassWithMembersAndTypes = 4,
    ClassWithMembersAndTypes = 5,
    BinaryObjectString = 6,
    BinaryArray = 7,
    MemberPrimitiveTyped = 8,
    MemberReference = 9,
    ObjectNull = 10,
    MessageEnd = 11,
    BinaryLibrary = 12,
    ObjectNullMultiple256 = 13,
    ObjectNullMultiple = 14,
    ArraySinglePrimitive = 15,
    ArraySingleObject = 16,
    ArraySingleString = 17,
};

enum class NrbfBinaryType : uint8_t {
    Primitive = 0,
    String = 1,
    Object = 2,
    SystemClass = 3,
    Class = 4,
    ObjectArray = 5,
    StringArray = 6,
    PrimitiveArray = 7,
};

// Only the primitive types this reader and writer support are named.
enum class NrbfPrimitiveType : uint8_t {
    None = 0,
    Boolean = 1,
    Double = 6,
    Int32 = 8,
    Int64 = 9,
    Single = 11,
    String = 18,
};

// Bytes of a fixed-size primitive in the stream; 0 for String and unsupported codes.
constexpr int NrbfPrimitiveSize(NrbfPrimitiveType t) {
    switch (t) {
        case NrbfPrimitiveType::Boolean:
            return 1;
        case NrbfPrimitiveType::Int32:
        case NrbfPrimitiveType::Single:
            return 4;
        case NrbfPrimitiveType::Double:
        case NrbfPrimitiveType::Int64:
            return 8;
        default:
            return 0;
    }
}

std::string_view NrbfPrimitiveName(NrbfPrimitiveType t);

}  // namespace eng
