#include "engine/formats/NrbfReader.h"

#include <bit>
#include <cstring>
#include <map>

namespace eng {

namespace {

// Member layout of a class record, kept for the ClassWithId records that reuse it.
struct ClassLayout {
    std::string name;
    std::string library;
    std::vector<NrbfMember> members;  // names and types; values empty
};

enum class Context { TopLevel, Member, Element };

class Parser {
public:
    Parser(std::span<const uint8_t> bytes, const NrbfLimits& limits) : bytes_(bytes), limits_(limits) {}

    NrbfReadResult Run() {
        NrbfReadResult result;
        if (!Parse()) {
            result.error = error_.empty() ? "malformed stream" : error_;
            return result;
        }
        result.document = std::move(doc_);
        return result;
    }

private:
    bool Fail(const std::string& what) {
        if (error_.empty()) error_ = what + " at byte " + std::to_string(pos_);
        return false;
    }
    size_t Left() const { return bytes_.size() - pos_; }

    template <class T>
    bool ReadRaw(T& v, const char* what) {
        static_assert(std::endian::native == std::endian::little, "the stream is little-endian");
        if (Left() < sizeof(T)) return Fail(std::string("stream ends inside ") + what);
        std::memcpy(&v, bytes_.data() + pos_, sizeof(T));
        pos_ += sizeof(T);
        return true;
    }
    bool ReadCount(int32_t& n, const char* what) {
        if (!ReadRaw(n, what)) return false;
        if (n < 0) return Fail(std::string("negative ") + what);
        return true;
    }

    bool ReadString(std::string& s, const char* what) {
        uint32_t length = 0;
        for (int i = 0;; ++i) {
            uint8_t b = 0;
            if (!ReadRaw(b, what)) return false;
            if (i == 4 && b > 0x07) return Fail(std::string("bad length prefix of ") + what);
            length |= static_cast<uint32_t>(b & 0x7F) << (7 * i);
            if (!(b & 0x80)) break;
        }
        if (length > Left()) return Fail(std::string("length of ") + what + " runs past the end");
        s.assign(reinterpret_cast<const char*>(bytes_.data() + pos_), length);
        pos_ += length;
        return true;
    }

    bool ReadPrimitiveType(NrbfPrimitiveType& t, bool allowString) {
        uint8_t code = 0;
        if (!ReadRaw(code, "a primitive type")) return false;
        t = static_cast<NrbfPrimitiveType>(code);
        if (NrbfPrimitiveSize(t) == 0 && !(allowString && t == NrbfPrimitiveType::String))
            return Fail("unsupported primitive type " + std::to_string(code));
        return true;
    }

    bool ReadPrimitive(NrbfPrimitiveType t, NrbfValue& out) {
        switch (t) {
            case NrbfPrimitiveType::Boolean: {
                uint8_t b = 0;
                if (!ReadRaw(b, "a Boolean")) return false;
                if (b > 1) return Fail("Boolean other than 0 or 1");
                out = b == 1;
                return true;
            }
            case NrbfPrimitiveType::Int32: {
                int32_t v = 0;
                if (!ReadRaw(v, "an Int32")) return false;
                out = v;
                return true;
            }
            case NrbfPrimitiveType::Int64: {
                int64_t v = 0;
                if (!ReadRaw(v, "an Int64")) return false;
                out = v;
                return true;
            }
            case NrbfPrimitiveType::Single: {
                float v = 0;
                if (!ReadRaw(v, "a Single")) return false;
                out = v;
                return true;
            }
            case NrbfPrimitiveType::Double: {
                double v = 0;
                if (!ReadRaw(v, "a Double")) return false;
                out = v;
                return true;
            }
            default:
                return Fail("primitive type " + std::string(NrbfPrimitiveName(t)) + " has no inline value");
        }
    }

    bool CountRecord() {
        if (++records_ > limits_.maxRecords) return Fail("too many records");
        return true;
    }
    bool CountElements(size_t n) {
        if (n > limits_.maxElements - elements_) return Fail("too many values");
        elements_ += n;
        return true;
    }

    bool AddRecord(int32_t id, NrbfRecord record) {
        if (id == 0) return Fail("object id 0");
        if (!doc_.records.emplace(id, std::move(record)).second)
            return Fail("object id " + std::to_string(id) + " used twice");
        return true;
    }

    bool ReadLibrary() {
        int32_t id = 0;
        std::string name;
        if (!ReadRaw(id, "a library id") || !ReadString(name, "a library name")) return false;
        if (!libraries_.emplace(id, std::move(name)).second)
            return Fail("library id " + std::to_string(id) + " used twice");
        return true;
    }

    // Names, then (when typed) binary types and their extra information.
    bool ReadLayout(ClassLayout& layout, bool typed) {
        int32_t count = 0;
        if (!ReadCount(count, "a member count")) return false;
        // Every member needs at least one byte for its name; and the members count against the
        // value budget before anything is allocated for them.
        if (static_cast<size_t>(count) > Left()) return Fail("member count runs past the end");
        if (static_cast<size_t>(count) > limits_.maxElements - elements_) return Fail("too many members");
        layout.members.resize(static_cast<size_t>(count));
        for (auto& m : layout.members)
            if (!ReadString(m.name, "a member name")) return false;
        if (!typed) {
            for (auto& m : layout.members) m.binaryType = NrbfBinaryType::Object;
            return true;
        }
        for (auto& m : layout.members) {
            uint8_t code = 0;
            if (!ReadRaw(code, "a binary type")) return false;
            if (code > static_cast<uint8_t>(NrbfBinaryType::PrimitiveArray))
                return Fail("unknown binary type " + std::to_string(code));
            m.binaryType = static_cast<NrbfBinaryType>(code);
        }
        for (auto& m : layout.members)
            if (!ReadTypeInfo(m.binaryType, m.primitiveType, m.className)) return false;
        return true;
    }

    bool ReadTypeInfo(NrbfBinaryType bt, NrbfPrimitiveType& pt, std::string& className) {
        switch (bt) {
            case NrbfBinaryType::Primitive:
            case NrbfBinaryType::PrimitiveArray:
                return ReadPrimitiveType(pt, false);
            case NrbfBinaryType::SystemClass:
                return ReadString(className, "a class name");
            case NrbfBinaryType::Class: {
                int32_t libraryId = 0;
                return ReadString(className, "a class name") && ReadRaw(libraryId, "a library id");
            }
            default:
                return true;
        }
    }

    // Every record of a class carries a copy of its layout; a stream that repeats a class with huge
    // names (ClassWithId records are 9 bytes each) must not turn a small file into gigabytes.
    bool ChargeLayoutCopy(const ClassLayout& layout) {
        size_t bytes = layout.name.size() + layout.library.size() + sizeof(NrbfClass);
        for (const auto& m : layout.members) bytes += sizeof(NrbfMember) + m.name.size() + m.className.size();
        if (bytes > kMaxCopiedBytes - copiedBytes_) return Fail("too much repeated class metadata");
        copiedBytes_ += bytes;
        return true;
    }

    bool ReadMembers(const ClassLayout& layout, int32_t id, int depth) {
        if (!CountElements(layout.members.size()) || !ChargeLayoutCopy(layout)) return false;
        NrbfClass cls;
        cls.name = layout.name;
        cls.library = layout.library;
        cls.members = layout.members;
        for (auto& m : cls.members) {
            if (m.binaryType == NrbfBinaryType::Primitive) {
                if (!ReadPrimitive(m.primitiveType, m.value)) return false;
            } else {
                int64_t nulls = 0;
                if (!ReadNested(depth + 1, Context::Member, m.value, nulls)) return false;
            }
        }
        return AddRecord(id, std::move(cls));
    }

    bool ReadClass(NrbfRecordType type, int depth) {
        int32_t id = 0;
        ClassLayout layout;
        if (!ReadRaw(id, "an object id") || !ReadString(layout.name, "a class name")) return false;
        const bool typed = type == NrbfRecordType::ClassWithMembersAndTypes ||
                           type == NrbfRecordType::SystemClassWithMembersAndTypes;
        if (!ReadLayout(layout, typed)) return false;
        if (type == NrbfRecordType::ClassWithMembersAndTypes || type == NrbfRecordType::ClassWithMembers) {
            int32_t libraryId = 0;
            if (!ReadRaw(libraryId, "a library id")) return false;
            auto lib = libraries_.find(libraryId);
            if (lib == libraries_.end()) return Fail("unknown library id " + std::to_string(libraryId));
            layout.library = lib->second;
        }
        if (!layouts_.emplace(id, layout).second)
            return Fail("object id " + std::to_string(id) + " used twice");
        return ReadMembers(layout, id, depth);
    }

    bool ReadClassWithId(int depth) {
        int32_t id = 0, metadataId = 0;
        if (!ReadRaw(id, "an object id") || !ReadRaw(metadataId, "a metadata id")) return false;
        auto it = layouts_.find(metadataId);
        if (it == layouts_.end())
            return Fail("ClassWithId refers to unknown class " + std::to_string(metadataId));
        return ReadMembers(it->second, id, depth);
    }

    bool ReadElements(NrbfArray& array, size_t count, int depth) {
        if (!CountElements(count)) return false;
        if (array.elementType == NrbfBinaryType::Primitive) {
            if (count > Left() / static_cast<size_t>(NrbfPrimitiveSize(array.primitiveType)))
                return Fail("array runs past the end");
            array.elements.resize(count);
            for (auto& e : array.elements)
                if (!ReadPrimitive(array.primitiveType, e)) return false;
            return true;
        }
        array.elements.reserve(std::min(count, Left()));
        while (array.elements.size() < count) {
            NrbfValue v;
            int64_t nulls = 0;
            if (!ReadNested(depth + 1, Context::Element, v, nulls)) return false;
            if (nulls > 0) {
                if (static_cast<size_t>(nulls) > count - array.elements.size())
                    return Fail("null run longer than the array");
                array.elements.resize(array.elements.size() + static_cast<size_t>(nulls));
            } else {
                array.elements.push_back(std::move(v));
            }
        }
        return true;
    }

    bool ReadBinaryArray(int depth) {
        int32_t id = 0, rank = 0;
        uint8_t arrayType = 0;
        if (!ReadRaw(id, "an object id") || !ReadRaw(arrayType, "an array type") ||
            !ReadCount(rank, "a rank"))
            return false;
        if (arrayType > 5) return Fail("unknown array type " + std::to_string(arrayType));
        if (rank < 1 || rank > 32) return Fail("array rank out of range");
        size_t count = 1;
        for (int32_t i = 0; i < rank; ++i) {
            int32_t length = 0;
            if (!ReadCount(length, "an array length")) return false;
            if (length != 0 && count > limits_.maxElements / static_cast<size_t>(length))
                return Fail("array too large");
            count *= static_cast<size_t>(length);
        }
        if (arrayType >= 3)  // the offset forms carry lower bounds
            for (int32_t i = 0; i < rank; ++i) {
                int32_t bound = 0;
                if (!ReadRaw(bound, "a lower bound")) return false;
            }
        NrbfArray array;
        uint8_t code = 0;
        if (!ReadRaw(code, "a binary type")) return false;
        if (code > static_cast<uint8_t>(NrbfBinaryType::PrimitiveArray))
            return Fail("unknown binary type " + std::to_string(code));
        array.elementType = static_cast<NrbfBinaryType>(code);
        if (!ReadTypeInfo(array.elementType, array.primitiveType, array.className)) return false;
        if (array.elementType == NrbfBinaryType::PrimitiveArray)
            array.primitiveType = NrbfPrimitiveType::None;
        if (!ReadElements(array, count, depth)) return false;
        return AddRecord(id, std::move(array));
    }

    bool ReadSingleArray(NrbfRecordType type, int depth) {
        int32_t id = 0, length = 0;
        if (!ReadRaw(id, "an object id") || !ReadCount(length, "an array length")) return false;
        NrbfArray array;
        if (type == NrbfRecordType::ArraySinglePrimitive) {
            array.elementType = NrbfBinaryType::Primitive;
            if (!ReadPrimitiveType(array.primitiveType, false)) return false;
        } else {
            array.elementType =
                type == NrbfRecordType::ArraySingleString ? NrbfBinaryType::String : NrbfBinaryType::Object;
        }
        if (!ReadElements(array, static_cast<size_t>(length), depth)) return false;
        return AddRecord(id, std::move(array));
    }

    // One record in a member or element position (after any BinaryLibrary records), or one
    // top-level record. nulls is set for ObjectNullMultiple records.
    bool ReadNested(int depth, Context ctx, NrbfValue& out, int64_t& nulls) {
        if (depth > limits_.maxDepth) return Fail("records nested too deeply");
        for (;;) {
            uint8_t code = 0;
            if (!ReadRaw(code, "a record type")) return false;
            if (!CountRecord()) return false;
            const auto type = static_cast<NrbfRecordType>(code);
            if (type == NrbfRecordType::BinaryLibrary) {
                if (!ReadLibrary()) return false;
                if (ctx == Context::TopLevel) return true;
                continue;  // the value follows the library
            }
            return ReadValue(type, depth, ctx, out, nulls);
        }
    }

    bool ReadValue(NrbfRecordType type, int depth, Context ctx, NrbfValue& out, int64_t& nulls) {
        const bool nested = ctx != Context::TopLevel;
        switch (type) {
            case NrbfRecordType::ClassWithId: {
                const int32_t id = PeekId();
                if (!ReadClassWithId(depth)) return false;
                out = NrbfRef{id};
                return true;
            }
            case NrbfRecordType::SystemClassWithMembers:
            case NrbfRecordType::ClassWithMembers:
            case NrbfRecordType::SystemClassWithMembersAndTypes:
            case NrbfRecordType::ClassWithMembersAndTypes: {
                const int32_t id = PeekId();
                if (!ReadClass(type, depth)) return false;
                out = NrbfRef{id};
                return true;
            }
            case NrbfRecordType::BinaryObjectString: {
                int32_t id = 0;
                NrbfString s;
                if (!ReadRaw(id, "an object id") || !ReadString(s.value, "a string")) return false;
                if (!AddRecord(id, std::move(s))) return false;
                out = NrbfRef{id};
                return true;
            }
            case NrbfRecordType::BinaryArray: {
                const int32_t id = PeekId();
                if (!ReadBinaryArray(depth)) return false;
                out = NrbfRef{id};
                return true;
            }
            case NrbfRecordType::ArraySinglePrimitive:
            case NrbfRecordType::ArraySingleObject:
            case NrbfRecordType::ArraySingleString: {
                const int32_t id = PeekId();
                if (!ReadSingleArray(type, depth)) return false;
                out = NrbfRef{id};
                return true;
            }
            case NrbfRecordType::MemberPrimitiveTyped: {
                if (!nested) return Fail("MemberPrimitiveTyped outside a member");
                NrbfPrimitiveType t{};
                return ReadPrimitiveType(t, false) && ReadPrimitive(t, out);
            }
            case NrbfRecordType::MemberReference: {
                if (!nested) return Fail("MemberReference outside a member");
                int32_t id = 0;
                if (!ReadRaw(id, "a reference")) return false;
                out = NrbfRef{id};
                return true;
            }
            case NrbfRecordType::ObjectNull:
                if (!nested) return Fail("ObjectNull outside a member");
                out = NrbfNull{};
                return true;
            case NrbfRecordType::ObjectNullMultiple256:
            case NrbfRecordType::ObjectNullMultiple: {
                if (ctx != Context::Element) return Fail("ObjectNullMultiple outside an array");
                if (type == NrbfRecordType::ObjectNullMultiple256) {
                    uint8_t n = 0;
                    if (!ReadRaw(n, "a null count")) return false;
                    nulls = n;
                } else {
                    int32_t n = 0;
                    if (!ReadCount(n, "a null count")) return false;
                    nulls = n;
                }
                if (nulls == 0) return Fail("empty null run");
                out = NrbfNull{};
                return true;
            }
            case NrbfRecordType::MessageEnd:
                return Fail("MessageEnd inside a value");
            case NrbfRecordType::SerializedStreamHeader:
                return Fail("second stream header");
            default:
                return Fail("unsupported record type " + std::to_string(static_cast<int>(type)));
        }
    }

    // The object id that opens the record at the read position (0 when the bytes end: the read
    // that follows fails).
    int32_t PeekId() const {
        int32_t id = 0;
        if (Left() >= sizeof id) std::memcpy(&id, bytes_.data() + pos_, sizeof id);
        return id;
    }

    bool CheckReferences() {
        auto check = [&](const NrbfValue& v) {
            const auto* ref = std::get_if<NrbfRef>(&v);
            return !ref || doc_.records.count(ref->id) != 0 ||
                   Fail("reference to unknown object " + std::to_string(ref->id));
        };
        for (const auto& [id, record] : doc_.records) {
            if (const auto* c = std::get_if<NrbfClass>(&record)) {
                for (const auto& m : c->members)
                    if (!check(m.value)) return false;
            } else if (const auto* a = std::get_if<NrbfArray>(&record)) {
                for (const auto& e : a->elements)
                    if (!check(e)) return false;
            }
        }
        return true;
    }

    bool Parse() {
        uint8_t code = 0;
        if (!ReadRaw(code, "the stream header")) return false;
        if (code != static_cast<uint8_t>(NrbfRecordType::SerializedStreamHeader))
            return Fail("no stream header");
        int32_t headerId = 0, major = 0, minor = 0;
        if (!ReadRaw(doc_.rootId, "the stream header") || !ReadRaw(headerId, "the stream header") ||
            !ReadRaw(major, "the stream header") || !ReadRaw(minor, "the stream header"))
            return false;
        if (major != 1 || minor != 0) return Fail("unsupported stream version");
        for (;;) {
            if (Left() == 0) return Fail("stream ends without MessageEnd");
            if (bytes_[pos_] == static_cast<uint8_t>(NrbfRecordType::MessageEnd)) {
                ++pos_;
                break;
            }
            NrbfValue ignored;
            int64_t nulls = 0;
            if (!ReadNested(0, Context::TopLevel, ignored, nulls)) return false;
        }
        if (!CheckReferences()) return false;
        if (!doc_.Root()) return Fail("root object " + std::to_string(doc_.rootId) + " missing");
        return true;
    }

    std::span<const uint8_t> bytes_;
    NrbfLimits limits_;
    size_t pos_ = 0;
    size_t records_ = 0;
    size_t elements_ = 0;
    static constexpr size_t kMaxCopiedBytes = size_t{64} << 20;
    size_t copiedBytes_ = 0;
    std::string error_;
    NrbfDocument doc_;
    std::map<int32_t, std::string> libraries_;
    std::map<int32_t, ClassLayout> layouts_;
};

}  // namespace

NrbfReadResult NrbfReader::Read(std::span<const uint8_t> bytes, const NrbfLimits& limits) {
    return Parser(bytes, limits).Run();
}

}  // namespace eng
