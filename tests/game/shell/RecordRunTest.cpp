// Whole runs of the program on a data folder: what a first run leaves behind, a record written by
// another program in the standard stream format, and a record that cannot be read.
#include <sys/stat.h>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "ShellGame.h"
#include "engine/platform/Application.h"
#include "game/shell/UIManager.h"
#include "game/state/DataManager.h"
#include "game/state/RecordFile.h"
#include "game/state/RecordSaver.h"
#include "game/util/Tool.h"
#include "tests/engine/formats/NrbfFixtures.h"

namespace game {
namespace {

using RecordRun = ShellGame;
using nrbf_test::Bytes;
namespace fs = std::filesystem;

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
    Bytes s;  // laid out as the .NET serializer writes one class record, not by the game's writer
    s.header(1);
    s.u8(12);  // BinaryLibrary 2
    s.i32(2);
    s.str("Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null");
    s.u8(5);  // ClassWithMembersAndTypes 1
    s.i32(1);
    s.str("PlayerData");
    s.i32(static_cast<int32_t>(std::size(members)));
    for (const Member& m : members) s.str(m.name);
    for (const Member& m : members) s.u8(m.kind ? 0 : 1);  // BinaryType: Primitive or String
    for (const Member& m : members)
        if (m.kind) s.u8(static_cast<uint8_t>(m.kind));
    s.i32(2);  // library id
    int32_t nextId = 3;
    auto str = [&](const std::string& v) {
        s.u8(6);  // BinaryObjectString
        s.i32(nextId++);
        s.str(v);
    };
    s.i32(77);          // UserId
    str("a1b2-ad");     // adid
    s.u8(0);            // isOrganic
    s.i64(1700000000);  // setUpTime
    s.f64(12.5);        // TipsNum
    s.i32(8);           // curLanguage: TH
    s.f32(0.25f);       // musicVolum
    str("1.0.0");       // version: the app's own, so start-up saves nothing
    s.f64(9);           // UnlockHightestFindItemsLevel
    s.u8(11);           // MessageEnd
    return s.v;
}

void Write(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The file as it is once the saves handed to the saver thread are written.
std::vector<uint8_t> Read(const std::string& path) {
    RecordSaver::Wait();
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
    EXPECT_EQ(order->Count(), 54);  // the table's 52 boards, then boards 22 and 68 of the resources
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
    expectAtBoot_ = {{"PlayerData.txt cannot be read: stream ends"}, {"PlayerData.txt aside to"}};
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

// A second copy of the program on the same data folder ends at once with its own exit code and
// touches nothing; the first plays on and saves as before.
TEST_F(RecordRun, SecondCopyOnTheSameFolderEndsUntouched) {
    eng::TestHost& host = Boot();
    host.Frames(3);
    const std::vector<uint8_t> record = Read(File("PlayerData.txt"));
    ASSERT_FALSE(record.empty());
    std::vector<std::string> before;
    for (auto& e : fs::directory_iterator(dir_)) before.push_back(e.path().filename().string());

    eng::Options o;
    o.dataDir = dir_.string();
    o.headless = true;
    o.frames = 3;
    eng::App second(o, MakeAppConfig());
    host.ExpectError("another copy of the program is running on the data folder");
    EXPECT_EQ(second.Run(), eng::App::kExitFolderInUse);
    EXPECT_TRUE(host.LogContains("another copy of the program is running on the data folder"));
    EXPECT_EQ(Read(File("PlayerData.txt")), record);
    std::vector<std::string> after;
    for (auto& e : fs::directory_iterator(dir_)) after.push_back(e.path().filename().string());
    EXPECT_EQ(after, before);

    host.Frames(3);
    EXPECT_TRUE(host.app().running());
    EXPECT_TRUE(UIManager::SavePlayerData());
}

// A FIFO named as the record once blocked start-up in open() for good.
TEST_F(RecordRun, FifoInPlaceOfTheRecordDoesNotBlockStartUp) {
    ASSERT_EQ(::mkfifo(File("PlayerData.txt").c_str(), 0644), 0);
    expectAtBoot_ = {{"PlayerData.txt is not a regular file"}};
    Boot().Frames(3);
    EXPECT_TRUE(UIManager::Instance()->startedUp());
    EXPECT_TRUE(host_->LogContains("is not a regular file"));
    host_.reset();
    EXPECT_TRUE(fs::is_fifo(File("PlayerData.txt")));
}

// A read error at start must not cost the record: the run plays on fresh data, every save of the
// record is refused, and the next start reads the file as it was.
TEST_F(RecordRun, ReadErrorAtStartLeavesTheRecordForTheNextStart) {
    PlayerData stored;
    stored.TipsNum = 42;
    stored.version = eng::Application::version();
    ASSERT_TRUE(Tool::UniversalSaveDataByBF(File("PlayerData.txt"), stored));
    const std::vector<uint8_t> bytes = Read(File("PlayerData.txt"));
    const std::string path = File("PlayerData.txt");
    RecordFile::SetFaultHookForTests([path](std::string_view call, const std::string& p) {
        return call == "open" && p == path ? EIO : 0;
    });
    expectAtBoot_ = {{"PlayerData.txt could not be read (cannot open"}};
    eng::TestHost& host = Boot();
    host.Frames(3);
    RecordFile::SetFaultHookForTests(nullptr);
    EXPECT_DOUBLE_EQ(DataManager::Instance().playerData.TipsNum, 0) << "plays on with a fresh record";
    ASSERT_TRUE(host.Run("key back\nwait 0.2\nkey back")) << host.error();  // quits, which saves
    host_.reset();
    EXPECT_EQ(Read(path), bytes);
    for (auto& e : fs::directory_iterator(dir_))
        EXPECT_EQ(e.path().filename().string().find("unreadable"), std::string::npos) << e.path();

    expectAtBoot_.clear();
    Boot().Frames(3);
    EXPECT_DOUBLE_EQ(DataManager::Instance().playerData.TipsNum, 42);
}

}  // namespace
}  // namespace game
