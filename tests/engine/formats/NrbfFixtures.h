#pragma once
// Byte-exact streams built by hand from the MS-NRBF record layouts, for the writer and reader tests.
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace nrbf_test {

// Appends the stream's little-endian fields; each call is one field of a record.
struct Bytes {
    std::vector<uint8_t> v;
    Bytes& u8(uint8_t b) {
        v.push_back(b);
        return *this;
    }
    Bytes& i32(int32_t x) {
        for (int i = 0; i < 4; ++i) v.push_back(static_cast<uint8_t>(static_cast<uint32_t>(x) >> (8 * i)));
        return *this;
    }
    Bytes& i64(int64_t x) {
        for (int i = 0; i < 8; ++i) v.push_back(static_cast<uint8_t>(static_cast<uint64_t>(x) >> (8 * i)));
        return *this;
    }
    Bytes& f32(float f) {
        uint32_t bits = std::bit_cast<uint32_t>(f);
        for (int i = 0; i < 4; ++i) v.push_back(static_cast<uint8_t>(bits >> (8 * i)));
        return *this;
    }
    Bytes& f64(double d) {
        uint64_t bits = std::bit_cast<uint64_t>(d);
        for (int i = 0; i < 8; ++i) v.push_back(static_cast<uint8_t>(bits >> (8 * i)));
        return *this;
    }
    // A LengthPrefixedString: the length in 7-bit groups, low group first.
    Bytes& str(const std::string& s) {
        size_t n = s.size();
        do {
            uint8_t group = n & 0x7F;
            n >>= 7;
            u8(static_cast<uint8_t>(group | (n ? 0x80 : 0)));
        } while (n);
        v.insert(v.end(), s.begin(), s.end());
        return *this;
    }
    // SerializationHeaderRecord: 00, RootId, HeaderId -1, MajorVersion 1, MinorVersion 0.
    Bytes& header(int32_t root) { return u8(0x00).i32(root).i32(-1).i32(1).i32(0); }
};

inline const std::string kMscorlib =
    "mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";
inline const std::string kDouble = "[System.Double, " + kMscorlib + "]";
inline const std::string kPair = "System.Collections.Generic.KeyValuePair`2[" + kDouble + "," + kDouble + "]";

// Class "C" of library "L": a = Int32 5, s = "hi", t = the same "hi", b = true.
inline std::vector<uint8_t> SmallClass() {
    return {
        0x00, 0x01, 0x00, 0x00, 0x00,  // header: RootId 1 (the first id .NET hands out)
        0xFF, 0xFF, 0xFF, 0xFF,        //   HeaderId -1
        0x01, 0x00, 0x00, 0x00,        //   MajorVersion 1
        0x00, 0x00, 0x00, 0x00,        //   MinorVersion 0
        0x0C, 0x02, 0x00, 0x00, 0x00,  // BinaryLibrary, LibraryId 2 (the next id)
        0x01, 'L',                     //   LibraryName "L" (length 1)
        0x05, 0x01, 0x00, 0x00, 0x00,  // ClassWithMembersAndTypes, ObjectId 1
        0x01, 'C',                     //   Name "C"
        0x04, 0x00, 0x00, 0x00,        //   MemberCount 4
        0x01, 'a',  0x01, 's',         //   MemberNames "a", "s",
        0x01, 't',  0x01, 'b',         //   "t", "b"
        0x00, 0x01, 0x01, 0x00,        //   BinaryTypes Primitive, String, String, Primitive
        0x08, 0x01,                    //   AdditionalInfos: Int32 (8) for a, Boolean (1) for b
        0x02, 0x00, 0x00, 0x00,        //   LibraryId 2
        0x05, 0x00, 0x00, 0x00,        // a = 5
        0x06, 0x03, 0x00, 0x00, 0x00,  // s: BinaryObjectString, ObjectId 3 (the next id)
        0x02, 'h',  'i',               //   Value "hi"
        0x09, 0x03, 0x00, 0x00, 0x00,  // t: MemberReference to 3 (the same string right after it)
        0x01,                          // b = true
        0x0B,                          // MessageEnd
    };
}

// Dictionary<double, double> {1 -> 7, 2.5 -> -3}, added one by one to a new dictionary.
inline std::vector<uint8_t> TwoEntryDictionary() {
    Bytes b;
    b.header(1);
    // SystemClassWithMembersAndTypes (04), ObjectId 1, the dictionary's type name, 4 members.
    b.u8(0x04).i32(1).str("System.Collections.Generic.Dictionary`2[" + kDouble + "," + kDouble + "]").i32(4);
    b.str("Version").str("Comparer").str("HashSize").str("KeyValuePairs");
    b.u8(0x00).u8(0x03).u8(0x00).u8(0x03);  // Primitive, SystemClass, Primitive, SystemClass
    b.u8(0x08);                             // Version: Int32
    b.str("System.Collections.Generic.GenericEqualityComparer`1[" + kDouble + "]");
    b.u8(0x08);           // HashSize: Int32
    b.str(kPair + "[]");  // KeyValuePairs: an array of pairs
    b.i32(2);             // Version: one modification per Add
    b.u8(0x09).i32(2);    // Comparer: MemberReference, the next id (2)
    b.i32(3);             // HashSize: GetPrime(0) = 3 buckets hold two entries
    b.u8(0x09).i32(3);    // KeyValuePairs: MemberReference 3
    // The comparer: SystemClassWithMembersAndTypes, ObjectId 2, no members.
    b.u8(0x04).i32(2).str("System.Collections.Generic.GenericEqualityComparer`1[" + kDouble + "]").i32(0);
    // BinaryArray (07), ObjectId 3, Single (0), rank 1, length 2, elements SystemClass KeyValuePair.
    b.u8(0x07).i32(3).u8(0x00).i32(1).i32(2).u8(0x03).str(kPair);
    // First pair: a struct, so an inline record with the next id negated (-4); members key, value.
    b.u8(0x04).i32(-4).str(kPair).i32(2).str("key").str("value").u8(0x00).u8(0x00).u8(0x06).u8(0x06);
    b.f64(1).f64(7);
    // Second pair: ClassWithId (01), ObjectId -5, MetadataId -4 (the first pair's layout).
    b.u8(0x01).i32(-5).i32(-4).f64(2.5).f64(-3);
    b.u8(0x0B);
    return b.v;
}

// List<double> {0.5, 2, 3} after three Adds: capacity 4, _version 3.
inline std::vector<uint8_t> ThreeItemList() {
    Bytes b;
    b.header(1);
    b.u8(0x04).i32(1).str("System.Collections.Generic.List`1[" + kDouble + "]").i32(3);
    b.str("_items").str("_size").str("_version");
    b.u8(0x07).u8(0x00).u8(0x00);  // PrimitiveArray, Primitive, Primitive
    b.u8(0x06).u8(0x08).u8(0x08);  // Double (array elements), Int32, Int32
    b.u8(0x09).i32(2);             // _items: MemberReference, the next id
    b.i32(3).i32(3);               // _size 3, _version 3
    // ArraySinglePrimitive (0F), ObjectId 2, Length 4 (the capacity), Double; the unused slot is 0.
    b.u8(0x0F).i32(2).i32(4).u8(0x06).f64(0.5).f64(2).f64(3).f64(0);
    b.u8(0x0B);
    return b.v;
}

}  // namespace nrbf_test
