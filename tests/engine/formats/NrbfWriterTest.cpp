#include <gtest/gtest.h>

#include "NrbfFixtures.h"
#include "engine/formats/NrbfDoubleDictionary.h"
#include "engine/formats/NrbfDoubleList.h"
#include "engine/formats/NrbfFlatClass.h"
#include "engine/formats/NrbfHashSize.h"
#include "engine/formats/NrbfReader.h"

using namespace eng;
using nrbf_test::Bytes;

namespace {

NrbfFlatClass SmallClassValue() {
    return {"C", "L", {{"a", int32_t{5}}, {"s", std::string("hi")}, {"t", std::string("hi")}, {"b", true}}};
}

NrbfDocument Parse(const std::vector<uint8_t>& bytes) {
    auto r = NrbfReader::Read(bytes);
    EXPECT_TRUE(r.document) << r.error;
    return r.document ? *r.document : NrbfDocument{};
}

}  // namespace

TEST(NrbfWriter, WritesHandBuiltFixturesByteForByte) {
    EXPECT_EQ(SmallClassValue().Write(), nrbf_test::SmallClass());
    EXPECT_EQ((NrbfDoubleDictionary{{{1, 7}, {2.5, -3}}, 2}.Write()), nrbf_test::TwoEntryDictionary());
    EXPECT_EQ((NrbfDoubleList{{0.5, 2, 3}}.Write()), nrbf_test::ThreeItemList());
}

TEST(NrbfWriter, EmptyDictionaryHasNoPairsMember) {
    // A new Dictionary never given an entry: 3 members, HashSize 0, only the comparer follows.
    Bytes b;
    b.header(1);
    b.u8(0x04).i32(1).str("System.Collections.Generic.Dictionary`2[" + nrbf_test::kDouble + "," +
                          nrbf_test::kDouble + "]");
    b.i32(3).str("Version").str("Comparer").str("HashSize").u8(0).u8(3).u8(0);
    b.u8(0x08)
        .str("System.Collections.Generic.GenericEqualityComparer`1[" + nrbf_test::kDouble + "]")
        .u8(0x08);
    b.i32(0).u8(0x09).i32(2).i32(0);
    b.u8(0x04).i32(2).str("System.Collections.Generic.GenericEqualityComparer`1[" + nrbf_test::kDouble + "]");
    b.i32(0).u8(0x0B);
    EXPECT_EQ(NrbfDoubleDictionary{}.Write(), b.v);

    std::string error;
    auto back = NrbfDoubleDictionary::FromDocument(Parse(b.v), error);
    ASSERT_TRUE(back) << error;
    EXPECT_TRUE(back->entries.empty());
}

TEST(NrbfWriter, RepeatedStringsAreReferencedAndAdvanceTheCounterLikeDotNet) {
    // x, y, x again (not right after itself: the counter still advances), z, z (right after: no advance).
    NrbfFlatClass c{"C",
                    "L",
                    {{"a", std::string("x")},
                     {"b", std::string("y")},
                     {"c", std::string("x")},
                     {"d", std::string("z")},
                     {"e", std::string("z")},
                     {"f", std::string("w")}}};
    const auto bytes = c.Write();
    const auto doc = Parse(bytes);
    const auto& cls = std::get<NrbfClass>(*doc.Root());
    auto idOf = [&](const char* m) { return std::get<NrbfRef>(cls.Member(m)->value).id; };
    EXPECT_EQ(idOf("a"), 3);
    EXPECT_EQ(idOf("b"), 4);
    EXPECT_EQ(idOf("c"), 3);
    EXPECT_EQ(idOf("d"), 6);
    EXPECT_EQ(idOf("e"), 6);
    EXPECT_EQ(idOf("f"), 7);
    EXPECT_EQ(doc.records.size(), 5u);  // the class and four strings
}

TEST(NrbfWriter, RoundTripsEveryMemberType) {
    NrbfFlatClass c{"PlayerData",
                    "Lib",
                    {{"b", false},
                     {"i", int32_t{-123456}},
                     {"l", int64_t{-9000000000}},
                     {"f", 0.25f},
                     {"d", -1e300},
                     {"s", std::string("héllo wörld ไทย 日本語")},
                     {"empty", std::string()},
                     {"n", NrbfNull{}}}};
    // A name of 200 bytes needs a two-group length prefix.
    c.members.push_back({std::string(200, 'q'), std::string(300, 'z')});
    std::string error;
    auto back = NrbfFlatClass::FromDocument(Parse(c.Write()), error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->name, c.name);
    EXPECT_EQ(back->library, c.library);
    ASSERT_EQ(back->members.size(), c.members.size());
    for (size_t i = 0; i < c.members.size(); ++i) {
        EXPECT_EQ(back->members[i].name, c.members[i].name);
        EXPECT_EQ(back->members[i].value, c.members[i].value) << c.members[i].name;
    }
}

TEST(NrbfWriter, CollectionsRoundTripWithOrderCapacityAndVersion) {
    NrbfDoubleDictionary d;
    for (int i = 60; i > 0; --i) d.entries.emplace_back(i, i * 0.5);
    d.version = 77;
    std::string error;
    auto d2 = NrbfDoubleDictionary::FromDocument(Parse(d.Write()), error);
    ASSERT_TRUE(d2) << error;
    EXPECT_EQ(d2->entries, d.entries);
    EXPECT_EQ(d2->version, 77);

    NrbfDoubleList l{{1, 2, 3, 4, 5}};
    auto l2 = NrbfDoubleList::FromDocument(Parse(l.Write()), error);
    ASSERT_TRUE(l2) << error;
    EXPECT_EQ(l2->items, l.items);
    EXPECT_EQ(l2->capacity, 8);
    EXPECT_EQ(l2->version, 5);

    auto empty = NrbfDoubleList::FromDocument(Parse(NrbfDoubleList{}.Write()), error);
    ASSERT_TRUE(empty) << error;
    EXPECT_TRUE(empty->items.empty());
    EXPECT_EQ(empty->capacity, 0);
}

TEST(NrbfHashSize, FollowsDotNetGrowth) {
    const std::pair<size_t, int32_t> cases[] = {{0, 0},    {1, 3},     {3, 3},     {4, 7},
                                                {7, 7},    {8, 17},    {18, 37},   {52, 89},
                                                {90, 197}, {432, 919}, {920, 1931}};
    for (auto [count, size] : cases) EXPECT_EQ(NrbfHashSize(count), size) << count;
    EXPECT_EQ(NrbfGetPrime(7199370), 7199371);  // beyond the table: the next prime p, (p-1) % 101 != 0
    EXPECT_EQ(NrbfDoubleList::GrowthCapacity(0), 0);
    EXPECT_EQ(NrbfDoubleList::GrowthCapacity(1), 4);
    EXPECT_EQ(NrbfDoubleList::GrowthCapacity(9), 16);
}
