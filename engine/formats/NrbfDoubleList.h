#pragma once
// .NET's System.Collections.Generic.List<double> as BinaryFormatter writes it: _items (an
// ArraySinglePrimitive of Double as long as the capacity), _size and _version.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/formats/NrbfDocument.h"

namespace eng {

struct NrbfDoubleList {
    std::vector<double> items;
    int32_t capacity = -1;  // < items.size(): the capacity after adding the items one by one
    int32_t version = -1;   // < 0: one modification per item, as adding them one by one

    // List<T>'s capacity after count Add calls on a new list: 0, then 4, doubling.
    static int32_t GrowthCapacity(size_t count);

    std::vector<uint8_t> Write() const;
    static std::optional<NrbfDoubleList> FromDocument(const NrbfDocument& doc, std::string& error);
};

}  // namespace eng
