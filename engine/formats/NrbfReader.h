#pragma once
// Parses an MS-NRBF stream into an NrbfDocument. Bounded for any input: every length and count is
// checked against the bytes left, nesting and the number of records and elements are limited, and
// anything outside the supported records and primitive types is rejected with a message.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "engine/formats/NrbfDocument.h"

namespace eng {

struct NrbfLimits {
    int maxDepth = 32;              // nested inline records
    size_t maxRecords = 1u << 20;   // records of any kind, libraries included
    size_t maxElements = 1u << 20;  // member values and array elements in all
};

struct NrbfReadResult {
    std::optional<NrbfDocument> document;
    std::string error;  // why the stream was rejected, with the byte offset
};

class NrbfReader {
public:
    static NrbfReadResult Read(std::span<const uint8_t> bytes, const NrbfLimits& limits = {});
};

}  // namespace eng
