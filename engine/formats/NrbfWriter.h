#pragma once
// Appends MS-NRBF primitives and record headers to a byte buffer, and hands out object ids the way
// .NET's BinaryFormatter does, so written streams match its output byte for byte.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/formats/NrbfEnums.h"

namespace eng {

class NrbfWriter {
public:
    std::vector<uint8_t>& Bytes() { return bytes_; }
    std::vector<uint8_t> Take() { return std::move(bytes_); }

    void Byte(uint8_t b) { bytes_.push_back(b); }
    void Record(NrbfRecordType t) { Byte(static_cast<uint8_t>(t)); }
    void Bool(bool b) { Byte(b ? 1 : 0); }
    void Int32(int32_t v);
    void Int64(int64_t v);
    void Single(float v);
    void Double(double v);
    // LengthPrefixedString: the UTF-8 byte count as a 7-bit encoded int, then the bytes.
    void String(std::string_view s);

    // SerializationHeaderRecord: root id, header id -1, version 1.0.
    void Header(int32_t rootId);
    void MessageEnd() { Record(NrbfRecordType::MessageEnd); }

    // .NET's counter: a new reference object gets the next id.
    int32_t NewObjectId();
    // An inline value type (a struct in an array) gets the next id, negated.
    int32_t ValueTypeId();
    // A string member: the id to write it under and whether it is new (false: write a reference).
    // Equal strings are written once; like .NET, a repeat right after the same string does not
    // advance the counter, any other repeat does.
    std::pair<int32_t, bool> StringId(const std::string& s);

private:
    std::vector<uint8_t> bytes_;
    int32_t nextId_ = 1;
    std::unordered_map<std::string, int32_t> stringIds_;
    const std::string* previous_ = nullptr;
    int32_t previousId_ = 0;
};

}  // namespace eng
