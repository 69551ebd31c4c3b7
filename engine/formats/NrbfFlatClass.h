#pragma once
// A class record whose members are all primitives or strings, as the root of a stream: written
// exactly as BinaryFormatter writes such a class (a BinaryLibrary, then ClassWithMembersAndTypes,
// strings as BinaryObjectString with repeats referenced), and read back from any document whose
// root is such a class.
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/formats/NrbfDocument.h"
#include "engine/formats/NrbfValue.h"

namespace eng {

// NrbfNull stands for a null string.
using NrbfFlatValue = std::variant<NrbfNull, bool, int32_t, int64_t, float, double, std::string>;

struct NrbfFlatMember {
    std::string name;
    NrbfFlatValue value;
};

struct NrbfFlatClass {
    std::string name;
    std::string library;  // empty: a system class (SystemClassWithMembersAndTypes)
    std::vector<NrbfFlatMember> members;

    const NrbfFlatValue* Find(std::string_view memberName) const;

    std::vector<uint8_t> Write() const;
    // Fails (with a message in error) unless the root is a class whose members are primitives
    // of the supported types or strings (or null).
    static std::optional<NrbfFlatClass> FromDocument(const NrbfDocument& doc, std::string& error);
};

}  // namespace eng
