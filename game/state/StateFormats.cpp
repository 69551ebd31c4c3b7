#include "game/state/StateFormats.h"

#include <type_traits>

#include "engine/formats/NrbfDoubleDictionary.h"
#include "engine/formats/NrbfDoubleList.h"
#include "engine/formats/NrbfFlatClass.h"
#include "engine/formats/NrbfReader.h"

namespace game {

namespace {

// The plain type of a record field (the wrapper's value type, or the field's own type).
template <class F>
struct PlainOf {
    using type = F;
};
template <class T>
struct PlainOf<Obscured<T>> {
    using type = T;
};

const char* TypeNameOf(const NrbfFlatValue& v) {
    static const char* const names[] = {"null", "Boolean", "Int32", "Int64", "Single", "Double", "String"};
    return names[v.index()];
}

}  // namespace

std::vector<uint8_t> StateFormats::Serialize(const PlayerData& data) {
    NrbfFlatClass cls;
    cls.name = kClassName;
    cls.library = kLibrary;
    cls.members.reserve(PlayerData::kFieldCount);
    PlayerData::VisitFields(data, [&](const char* name, const auto& field) {
        using Plain = typename PlainOf<std::decay_t<decltype(field)>>::type;
        cls.members.push_back({name, NrbfFlatValue(static_cast<Plain>(field))});
    });
    return cls.Write();
}

std::vector<uint8_t> StateFormats::Serialize(const LevelConfigMap& map) {
    NrbfDoubleDictionary dict;
    dict.entries = map.Entries();
    dict.version = map.Version();
    return dict.Write();
}

std::vector<uint8_t> StateFormats::Serialize(const std::vector<double>& list) {
    NrbfDoubleList l;
    l.items = list;
    return l.Write();
}

bool StateFormats::Deserialize(std::span<const uint8_t> bytes, PlayerData& out, std::string& error) {
    auto read = NrbfReader::Read(bytes);
    if (!read.document) {
        error = read.error;
        return false;
    }
    auto cls = NrbfFlatClass::FromDocument(*read.document, error);
    if (!cls) return false;
    if (cls->name != kClassName) {
        error = "the record is a " + cls->name + ", not a " + kClassName;
        return false;
    }
    PlayerData data;
    bool ok = true;
    PlayerData::VisitFields(data, [&](const char* name, auto& field) {
        using Plain = typename PlainOf<std::decay_t<decltype(field)>>::type;
        const NrbfFlatValue* v = ok ? cls->Find(name) : nullptr;
        if (!v) return;  // missing: the default stays
        if (std::holds_alternative<NrbfNull>(*v) && std::is_same_v<Plain, std::string>) return;
        if (const auto* plain = std::get_if<Plain>(v)) {
            field = *plain;
        } else {
            error = std::string("member ") + name + " is " + TypeNameOf(*v) + ", not the field's type";
            ok = false;
        }
    });
    if (!ok) return false;
    out = data;
    return true;
}

bool StateFormats::Deserialize(std::span<const uint8_t> bytes, LevelConfigMap& out, std::string& error) {
    auto read = NrbfReader::Read(bytes);
    if (!read.document) {
        error = read.error;
        return false;
    }
    auto dict = NrbfDoubleDictionary::FromDocument(*read.document, error);
    if (!dict) return false;
    LevelConfigMap map;
    for (const auto& [key, value] : dict->entries) map.Set(key, value);
    map.SetVersion(dict->version);
    out = std::move(map);
    return true;
}

bool StateFormats::Deserialize(std::span<const uint8_t> bytes, std::vector<double>& out, std::string& error) {
    auto read = NrbfReader::Read(bytes);
    if (!read.document) {
        error = read.error;
        return false;
    }
    auto list = NrbfDoubleList::FromDocument(*read.document, error);
    if (!list) return false;
    out = std::move(list->items);
    return true;
}

}  // namespace game
