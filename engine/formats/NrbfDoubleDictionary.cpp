#include "engine/formats/NrbfDoubleDictionary.h"

#include <cmath>
#include <set>

#include "engine/formats/NrbfHashSize.h"
#include "engine/formats/NrbfTypeNames.h"
#include "engine/formats/NrbfWriter.h"

namespace eng {

namespace {

bool IsGenericOfDoubles(const std::string& name, const std::string& generic, int arity) {
    const std::string first = generic + "[[System.Double,";
    if (name.rfind(first, 0) != 0) return false;
    if (arity == 1) return name.find("],[") == std::string::npos;
    return name.find("],[System.Double,", first.size()) != std::string::npos;
}

const int32_t* Int32Member(const NrbfClass& c, const char* name) {
    const NrbfMember* m = c.Member(name);
    return m ? std::get_if<int32_t>(&m->value) : nullptr;
}

const double* DoubleMember(const NrbfClass& c, const char* name) {
    const NrbfMember* m = c.Member(name);
    return m ? std::get_if<double>(&m->value) : nullptr;
}

}  // namespace

std::vector<uint8_t> NrbfDoubleDictionary::Write() const {
    const std::string pairName = NrbfTypeNames::KeyValuePairOfDoubles();
    NrbfWriter w;
    const int32_t rootId = w.NewObjectId();
    w.Header(rootId);
    w.Record(NrbfRecordType::SystemClassWithMembersAndTypes);
    w.Int32(rootId);
    w.String(NrbfTypeNames::DictionaryOfDoubles());
    // A dictionary that never held an entry has no bucket array and so no KeyValuePairs member.
    const bool hasPairs = !entries.empty();
    w.Int32(hasPairs ? 4 : 3);
    w.String("Version");
    w.String("Comparer");
    w.String("HashSize");
    if (hasPairs) w.String("KeyValuePairs");
    w.Byte(static_cast<uint8_t>(NrbfBinaryType::Primitive));
    w.Byte(static_cast<uint8_t>(NrbfBinaryType::SystemClass));
    w.Byte(static_cast<uint8_t>(NrbfBinaryType::Primitive));
    if (hasPairs) w.Byte(static_cast<uint8_t>(NrbfBinaryType::SystemClass));
    w.Byte(static_cast<uint8_t>(NrbfPrimitiveType::Int32));
    w.String(NrbfTypeNames::EqualityComparerOfDouble());
    w.Byte(static_cast<uint8_t>(NrbfPrimitiveType::Int32));
    if (hasPairs) w.String(pairName + "[]");

    w.Int32(version);
    const int32_t comparerId = w.NewObjectId();
    w.Record(NrbfRecordType::MemberReference);
    w.Int32(comparerId);
    w.Int32(NrbfHashSize(entries.size()));
    int32_t arrayId = 0;
    if (hasPairs) {
        arrayId = w.NewObjectId();
        w.Record(NrbfRecordType::MemberReference);
        w.Int32(arrayId);
    }

    // The referenced objects follow in the order they were referenced.
    w.Record(NrbfRecordType::SystemClassWithMembersAndTypes);
    w.Int32(comparerId);
    w.String(NrbfTypeNames::EqualityComparerOfDouble());
    w.Int32(0);

    if (hasPairs) {
        w.Record(NrbfRecordType::BinaryArray);
        w.Int32(arrayId);
        w.Byte(0);   // BinaryArrayType Single
        w.Int32(1);  // rank
        w.Int32(static_cast<int32_t>(entries.size()));
        w.Byte(static_cast<uint8_t>(NrbfBinaryType::SystemClass));
        w.String(pairName);
        int32_t layoutId = 0;
        for (const auto& [key, value] : entries) {
            const int32_t id = w.ValueTypeId();  // the pairs are structs: inline, negative ids
            if (layoutId == 0) {
                layoutId = id;
                w.Record(NrbfRecordType::SystemClassWithMembersAndTypes);
                w.Int32(id);
                w.String(pairName);
                w.Int32(2);
                w.String("key");
                w.String("value");
                w.Byte(static_cast<uint8_t>(NrbfBinaryType::Primitive));
                w.Byte(static_cast<uint8_t>(NrbfBinaryType::Primitive));
                w.Byte(static_cast<uint8_t>(NrbfPrimitiveType::Double));
                w.Byte(static_cast<uint8_t>(NrbfPrimitiveType::Double));
            } else {
                w.Record(NrbfRecordType::ClassWithId);
                w.Int32(id);
                w.Int32(layoutId);
            }
            w.Double(key);
            w.Double(value);
        }
    }
    w.MessageEnd();
    return w.Take();
}

std::optional<NrbfDoubleDictionary> NrbfDoubleDictionary::FromDocument(const NrbfDocument& doc,
                                                                       std::string& error) {
    const auto* root = doc.Root() ? std::get_if<NrbfClass>(doc.Root()) : nullptr;
    if (!root || !IsGenericOfDoubles(root->name, "System.Collections.Generic.Dictionary`2", 2)) {
        error = "the root object is not a Dictionary<double, double>";
        return std::nullopt;
    }
    const int32_t* version = Int32Member(*root, "Version");
    if (!version || !Int32Member(*root, "HashSize")) {
        error = "the dictionary lacks Int32 members Version and HashSize";
        return std::nullopt;
    }
    NrbfDoubleDictionary out;
    out.version = *version;
    const NrbfMember* pairsMember = root->Member("KeyValuePairs");
    if (!pairsMember || std::holds_alternative<NrbfNull>(pairsMember->value)) return out;
    const auto* pairs = doc.ResolveAs<NrbfArray>(pairsMember->value);
    if (!pairs) {
        error = "KeyValuePairs is not an array";
        return std::nullopt;
    }
    // .NET refuses a stream with a repeated key; so do we (NaN equals NaN, -0 equals 0).
    auto less = [](double a, double b) { return std::isnan(b) ? !std::isnan(a) : a < b; };
    std::set<double, decltype(less)> seen(less);
    for (const NrbfValue& e : pairs->elements) {
        const auto* pair = doc.ResolveAs<NrbfClass>(e);
        const double* key = pair ? DoubleMember(*pair, "key") : nullptr;
        const double* value = pair ? DoubleMember(*pair, "value") : nullptr;
        if (!key || !value ||
            !IsGenericOfDoubles(pair->name, "System.Collections.Generic.KeyValuePair`2", 2)) {
            error = "a KeyValuePairs element is not a KeyValuePair<double, double>";
            return std::nullopt;
        }
        if (!seen.insert(*key == 0 ? 0.0 : *key).second) {
            error = "the dictionary repeats a key";
            return std::nullopt;
        }
        out.entries.emplace_back(*key, *value);
    }
    return out;
}

}  // namespace eng
