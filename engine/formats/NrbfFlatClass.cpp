#include "engine/formats/NrbfFlatClass.h"

#include "engine/formats/NrbfWriter.h"

namespace eng {

namespace {

NrbfPrimitiveType PrimitiveOf(const NrbfFlatValue& v) {
    switch (v.index()) {
        case 1:
            return NrbfPrimitiveType::Boolean;
        case 2:
            return NrbfPrimitiveType::Int32;
        case 3:
            return NrbfPrimitiveType::Int64;
        case 4:
            return NrbfPrimitiveType::Single;
        case 5:
            return NrbfPrimitiveType::Double;
        default:
            return NrbfPrimitiveType::String;  // strings and null strings
    }
}

}  // namespace

const NrbfFlatValue* NrbfFlatClass::Find(std::string_view memberName) const {
    for (const auto& m : members)
        if (m.name == memberName) return &m.value;
    return nullptr;
}

std::vector<uint8_t> NrbfFlatClass::Write() const {
    NrbfWriter w;
    const int32_t rootId = w.NewObjectId();
    w.Header(rootId);
    int32_t libraryId = 0;
    if (!library.empty()) {
        libraryId = w.NewObjectId();
        w.Record(NrbfRecordType::BinaryLibrary);
        w.Int32(libraryId);
        w.String(library);
    }
    w.Record(library.empty() ? NrbfRecordType::SystemClassWithMembersAndTypes
                             : NrbfRecordType::ClassWithMembersAndTypes);
    w.Int32(rootId);
    w.String(name);
    w.Int32(static_cast<int32_t>(members.size()));
    for (const auto& m : members) w.String(m.name);
    for (const auto& m : members)
        w.Byte(static_cast<uint8_t>(PrimitiveOf(m.value) == NrbfPrimitiveType::String
                                        ? NrbfBinaryType::String
                                        : NrbfBinaryType::Primitive));
    for (const auto& m : members)
        if (PrimitiveOf(m.value) != NrbfPrimitiveType::String)
            w.Byte(static_cast<uint8_t>(PrimitiveOf(m.value)));
    if (!library.empty()) w.Int32(libraryId);

    for (const auto& m : members) {
        std::visit(
            [&](const auto& v) {
                using V = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<V, NrbfNull>) {
                    w.Record(NrbfRecordType::ObjectNull);
                } else if constexpr (std::is_same_v<V, bool>) {
                    w.Bool(v);
                } else if constexpr (std::is_same_v<V, int32_t>) {
                    w.Int32(v);
                } else if constexpr (std::is_same_v<V, int64_t>) {
                    w.Int64(v);
                } else if constexpr (std::is_same_v<V, float>) {
                    w.Single(v);
                } else if constexpr (std::is_same_v<V, double>) {
                    w.Double(v);
                } else {
                    auto [id, isNew] = w.StringId(v);
                    if (isNew) {
                        w.Record(NrbfRecordType::BinaryObjectString);
                        w.Int32(id);
                        w.String(v);
                    } else {
                        w.Record(NrbfRecordType::MemberReference);
                        w.Int32(id);
                    }
                }
            },
            m.value);
    }
    w.MessageEnd();
    return w.Take();
}

std::optional<NrbfFlatClass> NrbfFlatClass::FromDocument(const NrbfDocument& doc, std::string& error) {
    const auto* root = doc.Root() ? std::get_if<NrbfClass>(doc.Root()) : nullptr;
    if (!root) {
        error = "the root object is not a class record";
        return std::nullopt;
    }
    NrbfFlatClass out;
    out.name = root->name;
    out.library = root->library;
    for (const auto& m : root->members) {
        NrbfFlatValue value;
        const NrbfValue& v = m.value;
        if (std::holds_alternative<NrbfNull>(v)) {
            value = NrbfNull{};
        } else if (const auto* s = doc.ResolveAs<NrbfString>(v)) {
            value = s->value;
        } else if (const auto* b = std::get_if<bool>(&v)) {
            value = *b;
        } else if (const auto* i = std::get_if<int32_t>(&v)) {
            value = *i;
        } else if (const auto* l = std::get_if<int64_t>(&v)) {
            value = *l;
        } else if (const auto* f = std::get_if<float>(&v)) {
            value = *f;
        } else if (const auto* d = std::get_if<double>(&v)) {
            value = *d;
        } else {
            error = "member " + m.name + " of " + root->name + " is neither a primitive nor a string";
            return std::nullopt;
        }
        out.members.push_back({m.name, std::move(value)});
    }
    return out;
}

}  // namespace eng
