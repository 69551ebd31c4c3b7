#pragma once
// A parsed MS-NRBF stream: every record by object id and the root's id. Every reference in it
// points at a record of the document (the reader checks it).
#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "engine/formats/NrbfRecord.h"

namespace eng {

struct NrbfDocument {
    int32_t rootId = 0;
    std::map<int32_t, NrbfRecord> records;

    const NrbfRecord* Find(int32_t id) const;
    const NrbfRecord* Root() const { return Find(rootId); }
    // The record a value refers to; nullptr for null, primitives and unknown ids.
    const NrbfRecord* Resolve(const NrbfValue& value) const;
    template <class R>
    const R* ResolveAs(const NrbfValue& value) const {
        const NrbfRecord* r = Resolve(value);
        return r ? std::get_if<R>(r) : nullptr;
    }
};

}  // namespace eng
