#include "engine/formats/NrbfDoubleList.h"

#include "engine/formats/NrbfTypeNames.h"
#include "engine/formats/NrbfWriter.h"

namespace eng {

int32_t NrbfDoubleList::GrowthCapacity(size_t count) {
    if (count == 0) return 0;
    int64_t capacity = 4;
    while (static_cast<size_t>(capacity) < count) capacity *= 2;
    return static_cast<int32_t>(std::min<int64_t>(capacity, INT32_MAX));
}

std::vector<uint8_t> NrbfDoubleList::Write() const {
    const auto size = static_cast<int32_t>(items.size());
    const int32_t cap = capacity >= size ? capacity : GrowthCapacity(items.size());
    NrbfWriter w;
    const int32_t rootId = w.NewObjectId();
    w.Header(rootId);
    w.Record(NrbfRecordType::SystemClassWithMembersAndTypes);
    w.Int32(rootId);
    w.String(NrbfTypeNames::ListOfDouble());
    w.Int32(3);
    w.String("_items");
    w.String("_size");
    w.String("_version");
    w.Byte(static_cast<uint8_t>(NrbfBinaryType::PrimitiveArray));
    w.Byte(static_cast<uint8_t>(NrbfBinaryType::Primitive));
    w.Byte(static_cast<uint8_t>(NrbfBinaryType::Primitive));
    w.Byte(static_cast<uint8_t>(NrbfPrimitiveType::Double));
    w.Byte(static_cast<uint8_t>(NrbfPrimitiveType::Int32));
    w.Byte(static_cast<uint8_t>(NrbfPrimitiveType::Int32));
    const int32_t itemsId = w.NewObjectId();
    w.Record(NrbfRecordType::MemberReference);
    w.Int32(itemsId);
    w.Int32(size);
    w.Int32(version >= 0 ? version : size);

    w.Record(NrbfRecordType::ArraySinglePrimitive);
    w.Int32(itemsId);
    w.Int32(cap);
    w.Byte(static_cast<uint8_t>(NrbfPrimitiveType::Double));
    for (double d : items) w.Double(d);
    for (int32_t i = size; i < cap; ++i) w.Double(0.0);  // the unused tail of the backing array
    w.MessageEnd();
    return w.Take();
}

std::optional<NrbfDoubleList> NrbfDoubleList::FromDocument(const NrbfDocument& doc, std::string& error) {
    const auto* root = doc.Root() ? std::get_if<NrbfClass>(doc.Root()) : nullptr;
    const std::string prefix = "System.Collections.Generic.List`1[[System.Double,";
    if (!root || root->name.rfind(prefix, 0) != 0) {
        error = "the root object is not a List<double>";
        return std::nullopt;
    }
    const NrbfMember* itemsMember = root->Member("_items");
    const NrbfMember* sizeMember = root->Member("_size");
    const NrbfMember* versionMember = root->Member("_version");
    const auto* size = sizeMember ? std::get_if<int32_t>(&sizeMember->value) : nullptr;
    const auto* version = versionMember ? std::get_if<int32_t>(&versionMember->value) : nullptr;
    const auto* array = itemsMember ? doc.ResolveAs<NrbfArray>(itemsMember->value) : nullptr;
    if (!size || !version || !array || array->elementType != NrbfBinaryType::Primitive ||
        array->primitiveType != NrbfPrimitiveType::Double) {
        error = "the list lacks _items (Double[]), _size or _version (Int32)";
        return std::nullopt;
    }
    if (*size < 0 || static_cast<size_t>(*size) > array->elements.size()) {
        error = "the list's _size exceeds its _items";
        return std::nullopt;
    }
    NrbfDoubleList out;
    out.capacity = static_cast<int32_t>(array->elements.size());
    out.version = *version;
    out.items.reserve(static_cast<size_t>(*size));
    for (int32_t i = 0; i < *size; ++i)
        out.items.push_back(std::get<double>(array->elements[static_cast<size_t>(i)]));
    return out;
}

}  // namespace eng
