// Whole runs of the program on a data folder: what a first run leaves behind, a record written by
// another program in the standard stream format, and a record that cannot be read.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "ShellGame.h"
#include "engine/platform/Application.h"
#include "game/state/DataManager.h"
#include "game/util/Tool.h"

namespace game {
namespace {

using RecordRun = ShellGame;
namespace fs = std::filesystem;

// Builds an MS-NRBF stream byte by byte, the way the .NET serializer lays one class record out,
// independently of the game's own writer.
class StreamBytes {
public:
    void U8(uint8_t v) { b_.push_back(v); }
    void I32(int32_t v) { Raw(&v, 4); }
    void I64(int64_t v) { Raw(&v, 8); }
    void F32(float v) { Raw(&v, 4); }
    void F64(double v) { Raw(&v, 8); }
    void Text(const std::string& s) {  // LengthPrefixedString: 7-bit length, UTF-8
        size_t n = s.size();
        do {
            uint8_t byte = n & 0x7f;
            n >>= 7;
            U8(static_cast<uint8_t>(byte | (n ? 0x80 : 0)));
        } while (n);
        b_.insert(b_.end(), s.begin(), s.end());
    }
    const std::vector<uint8_t>& bytes() const { return b_; }

private:
    void Raw(const void* p, size_t n) {
        auto* c = static_cast<const uint8_t*>(p);
        b_.insert(b_.end(), c, c + n);
    }
    std::vector<uint8_t> b_;
};

// A record as another build would have written it: a subset of the members, in declaration order,
// primitives inline and strings as BinaryObjectString records.
std::vector<uint8_t> RecordWrittenElsewhere() {
    enum : uint8_t { Boolean = 1, Double = 6, Int32 = 8, Int64 = 9, Single = 11 };
    struct Member {
        const char* name;
        int kind;  // a primitive type, or 0 for a string
    };
    const Member members[] = {
        {"UserId", Int32},      {"adid", 0},         {"isOrganic", Boolean},
        {"setUpTime", Int64},   {"TipsNum", Double}, {"curLanguage", Int32},
        {"musicVolum", Single}, {"version", 0},      {"UnlockHightestFindItemsLevel", Double}};
    StreamBytes s;
    s.U8(0);  // SerializationHeaderRecord: root 1, header -1, version 1.0
    s.I32(1);
    s.I32(-1);
    s.I32(1);
    s.I32(0);
    s.U8(12);  // BinaryLibrary 2
    s.I32(2);
    s.Text("Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null");
    s.U8(5);  // ClassWithMembersAndTypes 1
    s.I32(1);
    s.Text("PlayerData");
    s.I32(static_cast<int32_t>(std::size(members)));
    for (const Member& m : members) s.Text(m.name);
    for (const Member& m : members) s.U8(m.kind ? 0 : 1);  // BinaryType: Primitive or String
    for (const Member& m : members)
        if (m.kind) s.U8(static_cast<uint8_t>(m.kind));
    s.I32(2);  // library id
    int32_t nextId = 3;
    auto str = [&](const std::string& v) {
        s.U8(6);  // BinaryObjectString
        s.I32(nextId++);
        s.Text(v);
    };
    s.I32(77);          // UserId
    str("a1b2-ad");     // adid
    s.U8(0);            // isOrganic
    s.I64(1700000000);  // setUpTime
    s.F64(12.5);        // TipsNum
    s.I32(8);           // curLanguage: TH
    s.F32(0.25f);       // musicVolum
    str("1.0.0");       // version: the app's own, so start-up saves nothing
    s.F64(9);           // UnlockHightestFindItemsLevel
    s.U8(11);           // MessageEnd
    return s.bytes();
}

void Write(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::vector<uint8_t> Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST_F(RecordRun, FirstRunEndedByTwoBackPressesLeavesRecordAndLevelOrder) {
    eng::TestHost& host = Boot("es-MX");
    ASSERT_TRUE(host.Run("wait 0.5\nkey back\nwait 0.5\nkey back")) << host.error();
    EXPECT_FALSE(host.app().running());
    host_.reset();

    auto record = Tool::UniversalLoadDataByBF<PlayerData>(File("PlayerData.txt"));
    ASSERT_TRUE(record);
    // A fresh record but for what the first run sets.
    PlayerData expected;
    expected.curLanguage = 4;  // ES from es-MX
    expected.isFirstLogin = false;
    expected.EnterHightestFindItemsLevel = 1;  // level 1 was opened
    expected.version = eng::Application::version();
    PlayerData::VisitFields(*record, [&](const char* name, const auto& got) {
        PlayerData::VisitFields(expected, [&](const char* n, const auto& want) {
            if (std::string(n) != name) return;
            if constexpr (std::is_same_v<std::decay_t<decltype(got)>, std::decay_t<decltype(want)>>) {
                EXPECT_TRUE(got == want) << name;
            }
        });
    });

    auto order = Tool::UniversalLoadDataByBF<LevelConfigMap>(File("LevelConfig.txt"));
    ASSERT_TRUE(order);
    EXPECT_EQ(order->Count(), 52);
    double board = 0;
    ASSERT_TRUE(order->TryGetValue(1, board));
    EXPECT_EQ(board, 56);
}

TEST_F(RecordRun, RecordWrittenElsewhereInTheStandardFormatLoads) {
    const std::vector<uint8_t> bytes = RecordWrittenElsewhere();
    Write(File("PlayerData.txt"), bytes);
    Boot();
    host_->Frames(3);
    const PlayerData& d = DataManager::Instance().playerData;
    EXPECT_EQ(d.UserId, 77);
    EXPECT_EQ(d.adid.Get(), "a1b2-ad");
    EXPECT_FALSE(d.isOrganic);
    EXPECT_EQ(d.setUpTime, 1700000000);
    EXPECT_DOUBLE_EQ(d.TipsNum, 12.5);
    EXPECT_EQ(d.curLanguage, 8);
    EXPECT_FLOAT_EQ(d.musicVolum, 0.25f);
    EXPECT_DOUBLE_EQ(d.UnlockHightestFindItemsLevel, 9);
    EXPECT_TRUE(d.isFirstLogin) << "a member the file lacks keeps its default";
    EXPECT_EQ(Read(File("PlayerData.txt")), bytes) << "same version: start-up leaves the file alone";
}

TEST_F(RecordRun, UnreadableRecordIsRenamedAsideAndTheGameStartsFresh) {
    const std::vector<uint8_t> junk = {0x00, 0x01, 0x00, 0x00, 0x00, 0xff, 0xff, 0xff, 0xff, 0x01, 0x00};
    Write(File("PlayerData.txt"), junk);
    Boot();
    host_->Frames(3);
    EXPECT_FALSE(DataManager::Instance().playerData.isFirstLogin) << "the first-run path ran";
    host_.reset();
    bool kept = false;
    for (auto& e : fs::directory_iterator(dir_))
        if (e.path().filename().string().rfind("PlayerData.txt.unreadable-", 0) == 0)
            kept = Read(e.path()) == junk;
    EXPECT_TRUE(kept) << "the unreadable file is kept beside the new one, unchanged";
}

}  // namespace
}  // namespace game
