#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "NrbfFixtures.h"
#include "engine/formats/NrbfDoubleDictionary.h"
#include "engine/formats/NrbfDoubleList.h"
#include "engine/formats/NrbfFlatClass.h"
#include "engine/formats/NrbfReader.h"

using namespace eng;
using nrbf_test::Bytes;

TEST(NrbfReader, ReadsFixturesIntoTheObjectModel) {
    std::string error;
    auto small = NrbfReader::Read(nrbf_test::SmallClass());
    ASSERT_TRUE(small.document) << small.error;
    const auto& cls = std::get<NrbfClass>(*small.document->Root());
    EXPECT_EQ(cls.name, "C");
    EXPECT_EQ(cls.library, "L");
    ASSERT_EQ(cls.members.size(), 4u);
    EXPECT_EQ(std::get<int32_t>(cls.Member("a")->value), 5);
    EXPECT_EQ(small.document->ResolveAs<NrbfString>(cls.Member("t")->value)->value, "hi");
    EXPECT_EQ(std::get<bool>(cls.Member("b")->value), true);

    auto dict = NrbfReader::Read(nrbf_test::TwoEntryDictionary());
    ASSERT_TRUE(dict.document) << dict.error;
    auto d = NrbfDoubleDictionary::FromDocument(*dict.document, error);
    ASSERT_TRUE(d) << error;
    EXPECT_EQ(d->entries, (std::vector<std::pair<double, double>>{{1, 7}, {2.5, -3}}));
    EXPECT_EQ(d->version, 2);

    auto list = NrbfReader::Read(nrbf_test::ThreeItemList());
    ASSERT_TRUE(list.document) << list.error;
    auto l = NrbfDoubleList::FromDocument(*list.document, error);
    ASSERT_TRUE(l) << error;
    EXPECT_EQ(l->items, (std::vector<double>{0.5, 2, 3}));
}

TEST(NrbfReader, RejectsEveryTruncation) {
    for (const auto& full :
         {nrbf_test::SmallClass(), nrbf_test::TwoEntryDictionary(), nrbf_test::ThreeItemList()}) {
        for (size_t n = 0; n < full.size(); ++n) {
            std::vector<uint8_t> cut(full.begin(), full.begin() + static_cast<ptrdiff_t>(n));
            auto r = NrbfReader::Read(cut);
            EXPECT_FALSE(r.document) << "accepted " << n << " of " << full.size() << " bytes";
            EXPECT_FALSE(r.error.empty());
        }
    }
}

TEST(NrbfReader, SurvivesRandomAndMutatedBytes) {
    std::mt19937 rng(1234);
    std::uniform_int_distribution<int> byte(0, 255);
    for (int i = 0; i < 3000; ++i) {
        std::vector<uint8_t> junk(static_cast<size_t>(rng() % 200));
        for (auto& b : junk) b = static_cast<uint8_t>(byte(rng));
        if (!junk.empty() && i % 2) junk[0] = 0;  // get past the header check half the time
        NrbfReader::Read(junk);
    }
    // Single-byte changes of valid streams reach the deeper paths; whatever parses must be consistent.
    for (const auto& base :
         {nrbf_test::SmallClass(), nrbf_test::TwoEntryDictionary(), nrbf_test::ThreeItemList()}) {
        for (size_t pos = 0; pos < base.size(); ++pos) {
            for (uint8_t v : {uint8_t{0x00}, uint8_t{0x01}, uint8_t{0x7F}, uint8_t{0x80}, uint8_t{0xFF}}) {
                auto m = base;
                m[pos] = v;
                auto r = NrbfReader::Read(m);
                if (!r.document) continue;
                ASSERT_NE(r.document->Root(), nullptr);
                std::string error;
                NrbfFlatClass::FromDocument(*r.document, error);
                NrbfDoubleDictionary::FromDocument(*r.document, error);
                NrbfDoubleList::FromDocument(*r.document, error);
            }
        }
    }
}

namespace {

// A header and one class with a single member of the given binary type, its value bytes after.
std::vector<uint8_t> OneMember(uint8_t binaryType, const std::vector<uint8_t>& info,
                               const std::vector<uint8_t>& value) {
    Bytes b;
    b.header(1).u8(0x04).i32(1).str("K").i32(1).str("m").u8(binaryType);
    b.v.insert(b.v.end(), info.begin(), info.end());
    b.v.insert(b.v.end(), value.begin(), value.end());
    b.u8(0x0B);
    return b.v;
}

}  // namespace

TEST(NrbfReader, RejectsMalformedStreamsWithAMessage) {
    Bytes deep;
    deep.header(1);
    // Classes nested through an Object member, each inline in the one before, 100 deep.
    for (int i = 0; i < 100; ++i) deep.u8(0x04).i32(i + 1).str("K").i32(1).str("m").u8(0x02);
    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"no header", {0x0B}},
        {"wrong version", Bytes().u8(0).i32(1).i32(-1).i32(2).i32(0).u8(0x0B).v},
        {"no root", Bytes().header(9).u8(0x06).i32(1).str("x").u8(0x0B).v},
        {"no MessageEnd", Bytes().header(1).u8(0x06).i32(1).str("x").v},
        {"unknown record", Bytes().header(1).u8(0x63).u8(0x0B).v},
        {"method call record", Bytes().header(1).u8(0x15).u8(0x0B).v},
        {"string length past the end", Bytes().header(1).u8(0x06).i32(1).u8(0x7F).u8('x').u8(0x0B).v},
        {"six-byte length prefix",
         Bytes().header(1).u8(0x06).i32(1).u8(0xFF).u8(0xFF).u8(0xFF).u8(0xFF).u8(0xFF).u8(0x01).u8(0x0B).v},
        {"duplicate id", Bytes().header(1).u8(0x06).i32(1).str("a").u8(0x06).i32(1).str("b").u8(0x0B).v},
        {"object id 0", Bytes().header(0).u8(0x06).i32(0).str("a").u8(0x0B).v},
        {"top-level null", Bytes().header(1).u8(0x0A).u8(0x0B).v},
        {"dangling reference", OneMember(0x01, {}, Bytes().u8(0x09).i32(42).v)},
        {"unsupported primitive (Decimal)", OneMember(0x00, {0x05}, {})},
        {"Boolean of 2", OneMember(0x00, {0x01}, {0x02})},
        {"primitive member of type String", OneMember(0x00, {0x12}, {})},
        {"unknown binary type", OneMember(0x09, {}, {})},
        {"null run outside an array", OneMember(0x02, {}, {0x0D, 0x02})},
        {"ClassWithId of unknown layout", Bytes().header(1).u8(0x01).i32(1).i32(7).u8(0x0B).v},
        {"class of unknown library", Bytes().header(1).u8(0x05).i32(1).str("K").i32(0).i32(5).u8(0x0B).v},
        {"huge member count", Bytes().header(1).u8(0x04).i32(1).str("K").i32(0x7FFFFFFF).u8(0x0B).v},
        {"negative array length", Bytes().header(1).u8(0x0F).i32(1).i32(-1).u8(0x06).u8(0x0B).v},
        {"primitive array past the end",
         Bytes().header(1).u8(0x0F).i32(1).i32(1000).u8(0x06).f64(1).u8(0x0B).v},
        {"object array too large",
         Bytes().header(1).u8(0x10).i32(1).i32(0x7FFFFFFF).u8(0x0E).i32(0x7FFFFFFF).u8(0x0B).v},
        {"null run longer than the array",
         Bytes().header(1).u8(0x10).i32(1).i32(2).u8(0x0D).u8(3).u8(0x0B).v},
        {"binary array rank 0", Bytes().header(1).u8(0x07).i32(1).u8(0).i32(0).u8(0x0B).v},
        {"too deep", deep.v},
    };
    for (const auto& c : cases) {
        auto r = NrbfReader::Read(c.bytes);
        EXPECT_FALSE(r.document) << c.what;
        EXPECT_NE(r.error.find("at byte"), std::string::npos) << c.what << ": " << r.error;
    }
}

TEST(NrbfReader, ExpandsNullRunsAndForwardReferences) {
    // ArraySingleObject of 5: a string, a run of 3 nulls, a reference to a string written later.
    Bytes b;
    b.header(1).u8(0x10).i32(1).i32(5);
    b.u8(0x06).i32(2).str("first").u8(0x0D).u8(3).u8(0x09).i32(3);
    b.u8(0x06).i32(3).str("later").u8(0x0B);
    auto r = NrbfReader::Read(b.v);
    ASSERT_TRUE(r.document) << r.error;
    const auto& a = std::get<NrbfArray>(*r.document->Root());
    ASSERT_EQ(a.elements.size(), 5u);
    EXPECT_TRUE(std::holds_alternative<NrbfNull>(a.elements[2]));
    EXPECT_EQ(r.document->ResolveAs<NrbfString>(a.elements[4])->value, "later");
}

TEST(NrbfReader, CollectionReadersRefuseOtherShapes) {
    std::string error;
    auto small = NrbfReader::Read(nrbf_test::SmallClass());
    ASSERT_TRUE(small.document);
    EXPECT_FALSE(NrbfDoubleDictionary::FromDocument(*small.document, error));
    EXPECT_FALSE(NrbfDoubleList::FromDocument(*small.document, error));
    auto dict = NrbfReader::Read(nrbf_test::TwoEntryDictionary());
    ASSERT_TRUE(dict.document);
    EXPECT_FALSE(NrbfDoubleList::FromDocument(*dict.document, error));
    // The dictionary's root has reference members (Comparer), so it is no flat class either.
    EXPECT_FALSE(NrbfFlatClass::FromDocument(*dict.document, error));

    // A list whose _size exceeds its array, and a dictionary repeating a key (.NET refuses both).
    auto list = nrbf_test::ThreeItemList();
    const std::vector<uint8_t> sizeAndVersion{0x03, 0, 0, 0, 0x03, 0, 0, 0};
    auto at = std::search(list.begin(), list.end(), sizeAndVersion.begin(), sizeAndVersion.end());
    ASSERT_NE(at, list.end());
    *at = 5;
    auto badList = NrbfReader::Read(list);
    ASSERT_TRUE(badList.document) << badList.error;
    EXPECT_FALSE(NrbfDoubleList::FromDocument(*badList.document, error));
    EXPECT_NE(error.find("_size"), std::string::npos);

    auto repeated = NrbfReader::Read(NrbfDoubleDictionary{{{1, 2}, {1, 3}}, 2}.Write());
    ASSERT_TRUE(repeated.document);
    EXPECT_FALSE(NrbfDoubleDictionary::FromDocument(*repeated.document, error));
}

// Small files that would take gigabytes to hold: refused before the memory is taken.
TEST(NrbfReader, RefusesRepeatedHugeMetadataAndHugeMemberCounts) {
    Bytes repeated;  // a class with a 1 MB name, then 200 ClassWithId records of 9 bytes each
    repeated.header(1).u8(0x02).i32(1).str(std::string(1 << 20, 'N')).i32(0);
    for (int i = 0; i < 200; ++i) repeated.u8(0x01).i32(i + 2).i32(1);
    repeated.u8(0x0B);
    EXPECT_NE(NrbfReader::Read(repeated.v).error.find("too much repeated class metadata"), std::string::npos);

    Bytes members;  // two million members with empty names
    members.header(1).u8(0x02).i32(1).str("K").i32(2 << 20);
    members.v.insert(members.v.end(), size_t{2} << 20, 0x00);
    members.u8(0x0B);
    EXPECT_NE(NrbfReader::Read(members.v).error.find("too many members"), std::string::npos);
}
