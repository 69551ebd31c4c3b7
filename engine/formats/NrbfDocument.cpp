#include "engine/formats/NrbfDocument.h"

namespace eng {

const NrbfMember* NrbfClass::Member(std::string_view memberName) const {
    for (const auto& m : members)
        if (m.name == memberName) return &m;
    return nullptr;
}

const NrbfRecord* NrbfDocument::Find(int32_t id) const {
    auto it = records.find(id);
    return it == records.end() ? nullptr : &it->second;
}

const NrbfRecord* NrbfDocument::Resolve(const NrbfValue& value) const {
    const auto* ref = std::get_if<NrbfRef>(&value);
    return ref ? Find(ref->id) : nullptr;
}

}  // namespace eng
