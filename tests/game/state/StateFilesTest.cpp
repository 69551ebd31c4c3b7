#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <thread>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/formats/NrbfFlatClass.h"
#include "engine/formats/NrbfReader.h"
#include "game/GameReset.h"
#include "game/state/DataManager.h"
#include "game/state/RecordFile.h"
#include "game/state/StateFormats.h"
#include "game/util/Tool.h"

using namespace game;
namespace fs = std::filesystem;

namespace {

template <class F>
struct PlainOf {
    using type = F;
};
template <class T>
struct PlainOf<Obscured<T>> {
    using type = T;
};

// Every field of a against b, by name.
void ExpectSameRecord(const PlayerData& a, const PlayerData& b) {
    std::vector<std::string> names, values;
    PlayerData::VisitFields(a, [&](const char* name, const auto& f) {
        names.push_back(name);
        using P = typename PlainOf<std::decay_t<decltype(f)>>::type;
        if constexpr (std::is_same_v<P, std::string>) {
            values.push_back(static_cast<P>(f));
        } else {
            values.push_back(std::to_string(static_cast<P>(f)));
        }
    });
    size_t i = 0;
    PlayerData::VisitFields(b, [&](const char* name, const auto& f) {
        using P = typename PlainOf<std::decay_t<decltype(f)>>::type;
        std::string v;
        if constexpr (std::is_same_v<P, std::string>) {
            v = static_cast<P>(f);
        } else {
            v = std::to_string(static_cast<P>(f));
        }
        EXPECT_EQ(names[i], name);
        EXPECT_EQ(values[i], v) << name;
        ++i;
    });
}

std::vector<uint8_t> ReadBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void WriteBytes(const fs::path& p, const std::vector<uint8_t>& bytes) {
    std::ofstream out(p, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

class StateFiles : public ::testing::Test {
protected:
    void SetUp() override {
        ResetGame();
        dir_ = fs::temp_directory_path() / ("hf-state-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        Time::SetWallClock([] { return int64_t{1767225600}; });
        Log::SetConsoleEnabled(false);
        hook_ = Log::AddHook([this](const std::string& m, const std::string&, LogType t) {
            log_.push_back(std::string(LogTypeName(t)) + ": " + m);
        });
    }
    void TearDown() override {
        RecordFile::SetFaultHookForTests(nullptr);
        Log::RemoveHook(hook_);
        Log::SetConsoleEnabled(true);
        Time::SetWallClock(nullptr);
        std::error_code ec;
        fs::permissions(dir_, fs::perms::owner_all, ec);
        fs::remove_all(dir_, ec);
        ResetGame();
    }
    std::string Path(const char* name) const { return (dir_ / name).string(); }
    bool Logged(const std::string& text) const {
        for (const auto& l : log_)
            if (l.find(text) != std::string::npos) return true;
        return false;
    }
    // Temporary files of saves left in the folder.
    size_t TempsIn() const {
        size_t n = 0;
        for (const auto& e : fs::directory_iterator(dir_))
            n += e.path().filename().string().find(".tmp") != std::string::npos;
        return n;
    }
    size_t FilesIn() const { return static_cast<size_t>(std::distance(fs::directory_iterator(dir_), {})); }

    fs::path dir_;
    std::vector<std::string> log_;
    int hook_ = 0;
};

// Every field set away from its default, strings with non-ASCII text.
PlayerData Changed() {
    PlayerData d;
    int i = 0;
    PlayerData::VisitFields(d, [&](const char* name, auto& f) {
        using P = typename PlainOf<std::decay_t<decltype(f)>>::type;
        ++i;
        if constexpr (std::is_same_v<P, std::string>) {
            f = std::string("名前 ñ ไทย ") + name;
        } else if constexpr (std::is_same_v<P, bool>) {
            f = !static_cast<bool>(f);
        } else {
            f = static_cast<P>(static_cast<P>(f) + static_cast<P>(i * 3 + 1));
        }
    });
    d.setUpTime = int64_t{1} << 40;
    d.TipsNum = 12.75;
    d.musicVolum = 0.3f;
    return d;
}

}  // namespace

TEST_F(StateFiles, FreshRecordSavedAndLoadedKeepsEveryDefault) {
    const std::string path = Path("PlayerData.txt");
    ASSERT_TRUE(Tool::UniversalSaveDataByBF(path, DataManager::Instance().playerData));
    EXPECT_TRUE(Logged(path));
    auto back = Tool::UniversalLoadDataByBF<PlayerData>(path);
    ASSERT_TRUE(back);
    ExpectSameRecord(*back, PlayerData{});
    EXPECT_EQ(back->version.Get(), "1.0.1");
    EXPECT_EQ(back->ver.Get(), "0");
    EXPECT_EQ(back->curLanguage, 1);
    EXPECT_TRUE(back->isOrganic);
    EXPECT_FLOAT_EQ(back->soundVolum, 0.5f);
    EXPECT_DOUBLE_EQ(back->UnlockHightestFindItemsLevel, 1);

    // On disk: the class PlayerData of the game's library, 38 members in declaration order.
    auto doc = NrbfReader::Read(ReadBytes(path));
    ASSERT_TRUE(doc.document) << doc.error;
    const auto& cls = std::get<NrbfClass>(*doc.document->Root());
    EXPECT_EQ(cls.name, "PlayerData");
    EXPECT_EQ(cls.library, "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null");
    ASSERT_EQ(cls.members.size(), 38u);
    EXPECT_EQ(cls.members.front().name, "UserId");
    EXPECT_EQ(cls.members[11].name, "curLanguage");
    EXPECT_EQ(cls.members[16].primitiveType, NrbfPrimitiveType::Single);
    EXPECT_EQ(cls.members.back().name, "GuideStep");
    // The five empty strings in a row are one string record, referenced four times.
    EXPECT_EQ(std::get<NrbfRef>(cls.Member("adid")->value), std::get<NrbfRef>(cls.Member("NickName")->value));
}

TEST_F(StateFiles, EveryFieldChangedRoundTrips) {
    const std::string path = Path("PlayerData.txt");
    const PlayerData changed = Changed();
    ASSERT_TRUE(Tool::UniversalSaveDataByBF(path, changed));
    auto back = Tool::UniversalLoadDataByBF<PlayerData>(path);
    ASSERT_TRUE(back);
    ExpectSameRecord(*back, changed);
    EXPECT_EQ(back->UserName.Get(), "名前 ñ ไทย UserName");
    EXPECT_FALSE(back->isVibrate);
}

TEST_F(StateFiles, RecordWrittenElsewhereLoadsByMemberName) {
    // Another writer: members in another order, some missing, one extra, a null string.
    NrbfFlatClass other{"PlayerData",
                        "SomeOtherAssembly",
                        {{"TipsNum", 42.0},
                         {"extraField", std::string("ignored")},
                         {"UserName", std::string("ana")},
                         {"adid", NrbfNull{}},
                         {"curLanguage", int32_t{7}},
                         {"isVip", true}}};
    const std::string path = Path("PlayerData.txt");
    WriteBytes(path, other.Write());
    auto back = Tool::UniversalLoadDataByBF<PlayerData>(path);
    ASSERT_TRUE(back);
    EXPECT_DOUBLE_EQ(back->TipsNum, 42);
    EXPECT_EQ(back->UserName.Get(), "ana");
    EXPECT_EQ(back->adid.Get(), "");
    EXPECT_EQ(back->curLanguage, 7);
    EXPECT_TRUE(back->isVip);
    EXPECT_EQ(back->version.Get(), "1.0.1");  // missing: default
    EXPECT_EQ(FilesIn(), 1u);
}

TEST_F(StateFiles, UnusableFilesAreMovedAsideAndKept) {
    const std::vector<uint8_t> garbage{'n', 'o', 't', ' ', 'n', 'r', 'b', 'f'};
    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"garbage", garbage},
        {"empty file", {}},
        {"truncated record",
         [] {
             auto b = StateFormats::Serialize(PlayerData{});
             b.resize(b.size() / 2);
             return b;
         }()},
        {"another type", StateFormats::Serialize(LevelConfigMap{{1, 2}})},
        {"another class", NrbfFlatClass{"Enemy", "X", {{"TipsNum", 1.0}}}.Write()},
        {"member of the wrong type", NrbfFlatClass{"PlayerData", "X", {{"TipsNum", int32_t{1}}}}.Write()},
    };
    const std::string path = Path("PlayerData.txt");
    const std::string aside = path + ".unreadable-1767225600";
    for (const auto& c : cases) {
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        log_.clear();
        WriteBytes(path, c.bytes);
        EXPECT_FALSE(Tool::UniversalLoadDataByBF<PlayerData>(path)) << c.what;
        EXPECT_FALSE(fs::exists(path)) << c.what;
        EXPECT_EQ(ReadBytes(aside), c.bytes) << c.what;
        EXPECT_TRUE(Logged("Error: Tool::UniversalLoadDataByBF: " + path)) << c.what;
    }
    // A second bad file in the same second gets its own name; the first stays.
    WriteBytes(path, garbage);
    EXPECT_FALSE(Tool::UniversalLoadDataByBF<PlayerData>(path));
    EXPECT_TRUE(fs::exists(aside));
    EXPECT_EQ(ReadBytes(aside + "-1"), garbage);

    // The other two files are checked the same way.
    WriteBytes(Path("LevelConfig.txt"), StateFormats::Serialize(std::vector<double>{1}));
    EXPECT_FALSE(Tool::UniversalLoadDataByBF<LevelConfigMap>(Path("LevelConfig.txt")));
    EXPECT_TRUE(fs::exists(Path("LevelConfig.txt.unreadable-1767225600")));
}

// A file that could not be read may be fine: it is neither set aside nor written over, whatever
// the error and whichever call failed, and it loads again once the error is gone.
TEST_F(StateFiles, FileThatCannotBeReadIsKeptAsItIs) {
    const std::string path = Path("PlayerData.txt");
    PlayerData old;
    old.TipsNum = 3;
    ASSERT_TRUE(Tool::UniversalSaveDataByBF(path, old));
    const auto oldBytes = ReadBytes(path);
    const struct {
        const char* call;
        int err;
    } cases[] = {{"open", EIO}, {"open", EACCES}, {"open", EMFILE}, {"open", EINTR}, {"read", EIO}};
    for (const auto& c : cases) {
        const std::string what = std::string(c.call) + " " + std::strerror(c.err);
        log_.clear();
        int attempts = 0;
        RecordFile::SetFaultHookForTests([&](std::string_view call, const std::string& p) {
            if (call != c.call || p != path) return 0;
            ++attempts;
            return c.err;
        });
        EXPECT_FALSE(Tool::UniversalLoadDataByBF<PlayerData>(path)) << what;
        EXPECT_GT(attempts, 1) << what << ": tried again";
        EXPECT_TRUE(Logged("Error: Tool::UniversalLoadDataByBF: " + path + " could not be read")) << what;
        EXPECT_FALSE(Tool::UniversalSaveDataByBF(path, Changed())) << what;
        EXPECT_TRUE(Logged("Warning: Tool::UniversalSaveDataByBF: " + path + " is not saved")) << what;
        RecordFile::SetFaultHookForTests(nullptr);
        EXPECT_EQ(ReadBytes(path), oldBytes) << what;
        EXPECT_EQ(FilesIn(), 1u) << what << ": nothing set aside";

        auto back = Tool::UniversalLoadDataByBF<PlayerData>(path);
        ASSERT_TRUE(back) << what;
        EXPECT_DOUBLE_EQ(back->TipsNum, 3) << what;
    }
    // Loaded again: saves go through.
    EXPECT_TRUE(Tool::UniversalSaveDataByBF(path, Changed()));
}

// Things at a record's path that are not a record file stop nothing and are left where they are: a
// FIFO (opening it would block), a folder, a file without permissions (a permission error, not a
// bad file).
TEST_F(StateFiles, NotARegularOrReadableFileIsLeftAlone) {
    const std::string path = Path("PlayerData.txt");
    const struct {
        const char* what;
        std::function<bool()> make;  // false: cannot be made for this user
        const char* logged;
    } cases[] = {
        {"fifo", [&] { return ::mkfifo(path.c_str(), 0644) == 0; }, "is not a regular file"},
        {"folder", [&] { return fs::create_directory(path); }, "is not a regular file"},
        {"mode 000",
         [&] {
             WriteBytes(path, StateFormats::Serialize(PlayerData{}));
             fs::permissions(path, fs::perms::none);
             return ::access(path.c_str(), R_OK) != 0;  // root reads it anyway
         },
         "Permission denied"},
    };
    for (const auto& c : cases) {
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        log_.clear();
        ResetGame();
        if (!c.make()) continue;
        const auto type = fs::symlink_status(path).type();
        EXPECT_FALSE(Tool::UniversalLoadDataByBF<PlayerData>(path)) << c.what;
        EXPECT_TRUE(Logged(c.logged)) << c.what;
        EXPECT_FALSE(Tool::UniversalSaveDataByBF(path, Changed())) << c.what;
        EXPECT_EQ(fs::symlink_status(path).type(), type) << c.what;
        EXPECT_EQ(FilesIn(), 1u) << c.what << ": nothing set aside or written beside it";
        std::error_code ec;
        fs::permissions(path, fs::perms::owner_all, ec);
    }
}

// Under a file-size limit a save fails like any other failed write; the program is not ended by
// SIGXFSZ and the old file stays.
TEST_F(StateFiles, SaveOverTheFileSizeLimitFailsAndKeepsTheOldFile) {
    const std::string path = Path("PlayerData.txt");
    ASSERT_TRUE(Tool::UniversalSaveDataByBF(path, PlayerData{}));
    const auto oldBytes = ReadBytes(path);
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit small = saved;
    small.rlim_cur = 64;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool ok = Tool::UniversalSaveDataByBF(path, Changed());
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &saved), 0);
    EXPECT_FALSE(ok);
    EXPECT_TRUE(Logged("Error: Tool::UniversalSaveDataByBF: save failed, the old file is kept"));
    EXPECT_EQ(ReadBytes(path), oldBytes);
    EXPECT_EQ(TempsIn(), 0u);
    EXPECT_TRUE(Tool::UniversalSaveDataByBF(path, Changed()));
}

// A save is durable: the file is flushed before the rename and the folder after it (a power cut
// could otherwise undo the rename). A folder that cannot be flushed leaves the save in place.
TEST_F(StateFiles, SaveFlushesTheFileThenTheFolder) {
    const std::string path = Path("PlayerData.txt");
    std::vector<std::string> calls;
    int folderError = 0;
    RecordFile::SetFaultHookForTests([&](std::string_view call, const std::string& p) {
        calls.push_back(std::string(call) + (call == "fsync-dir" ? " " + p : ""));
        return call == "fsync-dir" ? folderError : 0;
    });
    ASSERT_TRUE(Tool::UniversalSaveDataByBF(path, PlayerData{}));
    EXPECT_EQ(calls,
              (std::vector<std::string>{"create", "write", "fsync", "rename", "fsync-dir " + dir_.string()}));
    EXPECT_FALSE(Logged("Warning: "));

    folderError = EIO;
    EXPECT_TRUE(Tool::UniversalSaveDataByBF(path, Changed()));
    RecordFile::SetFaultHookForTests(nullptr);
    EXPECT_TRUE(Logged("Warning: Tool::UniversalSaveDataByBF: saved, but a power cut may undo it"));
    auto back = Tool::UniversalLoadDataByBF<PlayerData>(path);
    ASSERT_TRUE(back);
    ExpectSameRecord(*back, Changed());
}

TEST_F(StateFiles, PassingReadErrorIsRetriedQuietly) {
    const std::string path = Path("LevelConfig.txt");
    ASSERT_TRUE(Tool::UniversalSaveDataByBF(path, LevelConfigMap{{1, 56}}));
    int failures = 1;
    RecordFile::SetFaultHookForTests([&](std::string_view call, const std::string&) {
        return call == "open" && failures-- > 0 ? EIO : 0;
    });
    auto back = Tool::UniversalLoadDataByBF<LevelConfigMap>(path);
    RecordFile::SetFaultHookForTests(nullptr);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Count(), 1);
    EXPECT_FALSE(Logged("Error: "));
}

TEST_F(StateFiles, MissingFilesGiveNoneQuietly) {
    EXPECT_FALSE(Tool::UniversalLoadDataByBF<PlayerData>(Path("PlayerData.txt")));
    EXPECT_FALSE(Tool::UniversalLoadDataByBF<LevelConfigMap>(Path("LevelConfig.txt")));
    EXPECT_FALSE(Tool::UniversalLoadDataByBF<std::vector<double>>(Path("TipsLevel.txt")));
    EXPECT_FALSE(Logged("Error"));
    EXPECT_EQ(FilesIn(), 0u);
}

TEST_F(StateFiles, LevelOrderAndHintListRoundTrip) {
    LevelConfigMap order;
    for (double level : {3.0, 1.0, 2.0, 10.0}) order.Set(level, level * 10 + 0.5);
    order.Set(1.0, 99);  // replaced in place, keeps its position
    ASSERT_TRUE(Tool::UniversalSaveDataByBF(Path("LevelConfig.txt"), order));
    auto back = Tool::UniversalLoadDataByBF<LevelConfigMap>(Path("LevelConfig.txt"));
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, order);
    EXPECT_EQ(back->Entries()[1], (LevelConfigMap::Entry{1.0, 99}));
    EXPECT_EQ(back->Version(), 5);

    ASSERT_TRUE(Tool::UniversalSaveDataByBF(Path("LevelConfig.txt"), LevelConfigMap{}));
    auto empty = Tool::UniversalLoadDataByBF<LevelConfigMap>(Path("LevelConfig.txt"));
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->empty());

    const std::vector<double> tips{5, 12, 30.5};
    ASSERT_TRUE(Tool::UniversalSaveDataByBF(Path("TipsLevel.txt"), tips));
    EXPECT_EQ(Tool::UniversalLoadDataByBF<std::vector<double>>(Path("TipsLevel.txt")), tips);
}

// The change counter is stored with the order; one at INT32_MAX (an old file, another client)
// wraps on the next change as .NET's unchecked int does, and the wrapped value round-trips.
TEST_F(StateFiles, LevelOrderCounterWrapsAtItsLimit) {
    const std::string path = Path("LevelConfig.txt");
    LevelConfigMap stored{{1, 56}};
    stored.SetVersion(INT32_MAX);
    ASSERT_TRUE(Tool::UniversalSaveDataByBF(path, stored));
    auto back = Tool::UniversalLoadDataByBF<LevelConfigMap>(path);
    ASSERT_TRUE(back);
    ASSERT_EQ(back->Version(), INT32_MAX);
    back->Set(2, 57);
    EXPECT_EQ(back->Version(), INT32_MIN);
    ASSERT_TRUE(Tool::UniversalSaveDataByBF(path, *back));
    back = Tool::UniversalLoadDataByBF<LevelConfigMap>(path);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Version(), INT32_MIN);

    LevelConfigMap cleared{{1, 2}};
    cleared.SetVersion(INT32_MAX);
    cleared.Clear();
    EXPECT_EQ(cleared.Version(), INT32_MIN);
}

TEST_F(StateFiles, FailedSaveKeepsTheOldFile) {
    const std::string path = Path("PlayerData.txt");
    PlayerData old;
    old.TipsNum = 3;
    ASSERT_TRUE(Tool::UniversalSaveDataByBF(path, old));
    const auto oldBytes = ReadBytes(path);

    // A path whose parent is a file cannot be written, whoever runs the test.
    log_.clear();
    EXPECT_FALSE(Tool::UniversalSaveDataByBF(path + "/PlayerData.txt", Changed()));
    EXPECT_TRUE(Logged("Error: Tool::UniversalSaveDataByBF"));
    EXPECT_EQ(ReadBytes(path), oldBytes);

    // A read-only folder, where permissions apply (not as root).
    fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec);
    if (::access(dir_.c_str(), W_OK) == 0) GTEST_SKIP() << "permissions do not apply to this user";
    EXPECT_FALSE(Tool::UniversalSaveDataByBF(path, Changed()));
    EXPECT_EQ(ReadBytes(path), oldBytes);
    EXPECT_EQ(TempsIn(), 0u);
}

TEST_F(StateFiles, SaveKilledBeforeTheRenameLeavesTheOldFileWhole) {
    const std::string path = Path("PlayerData.txt");
    PlayerData old;
    old.TipsNum = 3;
    ASSERT_TRUE(Tool::UniversalSaveDataByBF(path, old));
    // The killed saves: their temporary files half written, never renamed (one from an older
    // build, which had one name for them).
    auto partial = StateFormats::Serialize(Changed());
    partial.resize(partial.size() / 3);
    WriteBytes(path + ".tmp-Xy12Ab", partial);
    WriteBytes(path + ".tmp", partial);

    auto back = Tool::UniversalLoadDataByBF<PlayerData>(path);
    ASSERT_TRUE(back);
    EXPECT_DOUBLE_EQ(back->TipsNum, 3);
    EXPECT_EQ(TempsIn(), 0u) << "the load at start removed the leftovers";
    ASSERT_TRUE(Tool::UniversalSaveDataByBF(path, Changed()));
    EXPECT_EQ(TempsIn(), 0u);
    back = Tool::UniversalLoadDataByBF<PlayerData>(path);
    ASSERT_TRUE(back);
    ExpectSameRecord(*back, Changed());
}

// Two writers saving one path at once (two copies of the game once did) on a slow disk: each save
// has a temporary file of its own, so every save completes and the file is always one whole record.
TEST_F(StateFiles, ConcurrentSavesOfOnePathNeverLeaveABrokenFile) {
    const std::string path = Path("PlayerData.txt");
    RecordFile::SetFaultHookForTests([](std::string_view call, const std::string&) {
        if (call == "fsync") std::this_thread::sleep_for(std::chrono::milliseconds(2));
        return 0;
    });
    PlayerData a, b;
    a.TipsNum = 1;
    b.TipsNum = 2;
    std::atomic<int> failed{0}, broken{0};
    auto saver = [&](const PlayerData& d) {
        const std::vector<uint8_t> bytes = StateFormats::Serialize(d);
        std::string error;
        for (int i = 0; i < 20; ++i) {
            failed += !RecordFile::WriteAtomic(path, bytes, error);
            RecordFile::ReadResult r = RecordFile::Read(path);
            PlayerData back;
            broken +=
                r.status != RecordFile::ReadStatus::Ok || !StateFormats::Deserialize(r.bytes, back, error);
        }
    };
    std::thread first(saver, std::cref(a)), second(saver, std::cref(b));
    first.join();
    second.join();
    RecordFile::SetFaultHookForTests(nullptr);
    EXPECT_EQ(failed, 0);
    EXPECT_EQ(broken, 0);
    EXPECT_EQ(TempsIn(), 0u);
}

TEST(DataManager, GetVerPrefixesByGender) {
    const struct {
        int32_t gender;
        const char* ver;
        const char* expected;
    } cases[] = {{0, "0", "S-0"}, {1, "0", "M-0"}, {2, "3", "F-3"}, {7, "0", "S-0"}, {-1, "x", "S-x"}};
    for (const auto& c : cases) {
        DataManager::ResetForTests();
        auto& dm = DataManager::Instance();
        dm.playerData.Gender = c.gender;
        dm.playerData.ver = c.ver;
        EXPECT_EQ(dm.GetVer(), c.expected) << c.gender;
    }
}

TEST(DataManager, ResetGivesAFreshHolder) {
    auto& dm = DataManager::Instance();
    dm.playerData.TipsNum = 9;
    dm.levelConfigs.Set(1, 5);
    ResetGame();
    auto& fresh = DataManager::Instance();
    EXPECT_DOUBLE_EQ(fresh.playerData.TipsNum, 0);
    EXPECT_TRUE(fresh.levelConfigs.empty());
    EXPECT_FLOAT_EQ(fresh.GrandPrizeStage, 30);
    EXPECT_EQ(fresh.ver, "0");
    EXPECT_EQ(fresh.unlockModeLevels.size(), 8u);
    EXPECT_TRUE(fresh.GetImgTipsList(3).empty());
    EXPECT_EQ(DataManager::WeeksTotalSecond, 604800);
}

TEST(Obscured, KeepsNoPlainBytesAndReadsAsThePlainValue) {
    Obscured<double> tips = 1234.5;
    double plain = 1234.5;
    EXPECT_NE(std::memcmp(tips.RawForTests().data(), &plain, sizeof plain), 0);
    tips += 2;
    EXPECT_DOUBLE_EQ(tips, 1236.5);
    Obscured<std::string> name = "secret-name";
    EXPECT_EQ(std::string(name.RawForTests()).find("secret"), std::string::npos);
    Obscured<std::string> copy = name;
    EXPECT_EQ(copy, "secret-name");
    EXPECT_NE(copy.RawForTests(), name.RawForTests());  // its own key
    Obscured<int32_t> step = 4;
    ++step;
    EXPECT_EQ(step, 5);
}
