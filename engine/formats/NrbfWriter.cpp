/*
 * Appends to one buffer in call order and numbers objects, value types and strings from one shared
 * counter, so the order of the id calls decides the ids handed out.
 */
#include "engine/formats/NrbfWriter.h"

#include <bit>
#include <cstring>

namespace eng {

namespace {
template <class T>
void AppendLittleEndian(std::vector<uint8_t>& out, T v) {
    static_assert(std::endian::native == std::endian::little, "the stream is little-endian");
    uint8_t raw[sizeof(T)];
    std::memcpy(raw, &v, sizeof(T));
    out.insert(out.end(), raw, raw + sizeof(T));
}
}  // namespace

void NrbfWriter::Int32(int32_t v) {
    AppendLittleEndian(bytes_, v);
}
void NrbfWriter::Int64(int64_t v) {
    AppendLittleEndian(bytes_, v);
}
void NrbfWriter::Single(float v) {
    AppendLittleEndian(bytes_, v);
}
void NrbfWriter::Double(double v) {
    AppendLittleEndian(bytes_, v);
}

void NrbfWriter::String(std::string_view s) {
    // Our strings never reach 2^31 bytes; the prefix is 1 to 5 groups of 7 bits, low first.
    auto n = static_cast<uint32_t>(s.size());
    // Tests after writing, so an empty string still gets its zero byte; a length of 300 gives
    // 0xAC, 0x02.
    do {
        uint8_t group = n & 0x7F;
        n >>= 7;
        Byte(n ? (group | 0x80) : group);
    } while (n);
    bytes_.insert(bytes_.end(), s.begin(), s.end());
}

void NrbfWriter::Header(int32_t rootId) {
    Record(NrbfRecordType::SerializedStreamHeader);
    Int32(rootId);
    Int32(-1);  // no header object
    Int32(1);   // major version
    Int32(0);   // minor version
}

int32_t NrbfWriter::NewObjectId() {
    // A repeat of the last string after this goes through the map and spends an id.
    previous_ = nullptr;
    previousId_ = 0;
    return nextId_++;
}

int32_t NrbfWriter::ValueTypeId() {
    return -(nextId_++);
}

std::pair<int32_t, bool> NrbfWriter::StringId(const std::string& s) {
    if (previous_ && *previous_ == s) return {previousId_, false};
    // Spent even on a repeat: after "a" = 1 and "b" = 2, "a" again returns 1 and the next id is 4.
    const int32_t candidate = nextId_++;
    auto [it, added] = stringIds_.try_emplace(s, candidate);
    // Map keys stay put on a rehash, so the pointer holds.
    previous_ = &it->first;
    previousId_ = it->second;
    return {it->second, added};
}

}  // namespace eng
