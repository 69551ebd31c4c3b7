#pragma once
// .NET's System.Collections.Generic.Dictionary<double, double> as BinaryFormatter writes it:
// Version, Comparer (a GenericEqualityComparer<double>), HashSize and, unless empty,
// KeyValuePairs (a BinaryArray of KeyValuePair<double, double>).
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/formats/NrbfDocument.h"

namespace eng {

struct NrbfDoubleDictionary {
    std::vector<std::pair<double, double>> entries;  // in the dictionary's enumeration order
    int32_t version = 0;                             // .NET's modification count

    std::vector<uint8_t> Write() const;
    static std::optional<NrbfDoubleDictionary> FromDocument(const NrbfDocument& doc, std::string& error);
};

}  // namespace eng
