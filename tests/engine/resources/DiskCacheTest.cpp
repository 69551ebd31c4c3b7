// The disk cache's entries and folder: an entry read back is the pixels written; a damaged, cut
// short, stale or wrongly sized one is told apart and never read as good; the cache logs a bad
// entry once and writes it anew, keeps its folder under its cap (least recently used out first),
// and with a folder it cannot use there is simply no cache.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/resources/DiskCache.h"
#include "engine/resources/PixelEntry.h"

namespace eng {
namespace {

namespace fs = std::filesystem;

// Byte i is (i * 7 + seed) mod 256, so Pixels(37, 23, 5) begins 5, 12, 19, 26. As 7 and 256 share
// no factor, any 256 bytes in a row all differ, and data shifted by a few bytes or a row does not
// compare equal by chance.
std::vector<uint8_t> Pixels(int w, int h, uint8_t seed) {
    std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
    for (size_t i = 0; i < px.size(); ++i) px[i] = static_cast<uint8_t>(i * 7 + seed);
    return px;
}

// Takes the bytes raw, with no whitespace skipped. A file that cannot be opened gives an empty
// string, not a failure.
std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
void WriteAll(const fs::path& file, const std::string& bytes) {
    // The stream is a temporary, so it is flushed and closed at the end of this statement and the
    // caller can read the file at once.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// Gives each test an empty folder of its own and collects the warnings and errors logged
// meanwhile. The cache is a single instance shared by the tests of the process, so TearDown has to
// detach it from the folder.
class DiskCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ =
            fs::temp_directory_path() / ("qq-diskcache-" + std::to_string(::getpid()) + "-" + info->name());
        // A run that was killed may have left a folder with the same process id and test name; its
        // entries would upset the counts below.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        Log::SetConsoleEnabled(false);
        // The hook keeps a pointer to this fixture, so it must be removed before the fixture is
        // destroyed. TearDown does that.
        hook_ = Log::AddHook([this](const std::string& m, const std::string&, LogType t) {
            if (t == LogType::Warning || t == LogType::Error) logged_.push_back(m);
        });
    }
    void TearDown() override {
        // Closed first, while the folder still exists and the hook still listens. Closing is also
        // done after tests that never opened the cache.
        DiskCache::Instance().Close();
        Log::RemoveHook(hook_);
        Log::SetConsoleEnabled(true);
        fs::remove_all(dir_);
    }
    int Logged(const std::string& part) const {
        int n = 0;
        // Adds 0 or 1 for each message, so a message that holds the text twice still counts once.
        for (const std::string& m : logged_) n += m.find(part) != std::string::npos;
        return n;
    }

    fs::path dir_;
    std::vector<std::string> logged_;
    int hook_ = 0;
};

TEST_F(DiskCacheTest, EntryReadsBackTheSamePixelsPackedOrFromPaddedRows) {
    const PixelKey key{"Art/b/tree@300x200+0,0", 0x1234abcdull, 37, 23};
    const std::vector<uint8_t> px = Pixels(37, 23, 5);
    std::string error;
    ASSERT_TRUE(PixelEntry::Write(dir_ / "a.px", key, px.data(), 37 * 4, error)) << error;
    EXPECT_EQ(fs::file_size(dir_ / "a.px"), PixelEntry::FileBytes(key));
    std::vector<uint8_t> back(key.bytes());
    EXPECT_EQ(PixelEntry::Read(dir_ / "a.px", key, back.data()), EntryState::Good);
    EXPECT_EQ(back, px);

    // Rows 200 bytes apart (a surface's pitch) are stored packed.
    std::vector<uint8_t> padded(200 * 23, 0xee);
    // Each row is 148 bytes of pixels followed by 52 bytes of 0xee. A writer that ignored the
    // pitch would store some of the filler, and the comparison with px below would fail.
    for (int y = 0; y < 23; ++y) std::copy_n(px.begin() + y * 37 * 4, 37 * 4, padded.begin() + y * 200);
    ASSERT_TRUE(PixelEntry::Write(dir_ / "b.px", key, padded.data(), 200, error)) << error;
    // Cleared so that the pixels left by the first read cannot make the second one pass.
    std::fill(back.begin(), back.end(), 0);
    EXPECT_EQ(PixelEntry::Read(dir_ / "b.px", key, back.data()), EntryState::Good);
    EXPECT_EQ(back, px);
    // Nothing but the entries is left in the folder (the temporary files were renamed).
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 2);
}

TEST_F(DiskCacheTest, DamagedShortStaleAndWrongSizeEntriesAreNeverReadAsGood) {
    const PixelKey key{"png:Atlas/StageList/7.1", 99, 16, 9};
    const std::vector<uint8_t> px = Pixels(16, 9, 1);
    std::string error;
    ASSERT_TRUE(PixelEntry::Write(dir_ / "good.px", key, px.data(), 16 * 4, error)) << error;
    const std::string good = ReadAll(dir_ / "good.px");
    // The header's length depends on the key, because it includes the stored name; cutting 3 bytes
    // off its end therefore lands inside the key.
    const size_t header = PixelEntry::HeaderBytes(key);

    // Each case changes either the file's bytes or the key it is asked for with, and names the one
    // state that Read must answer.
    struct Case {
        const char* what;
        std::function<void(std::string&, PixelKey&)> damage;
        EntryState expected;
    };
    const std::vector<Case> cases = {
        {"cut inside the header", [](std::string& b, PixelKey&) { b.resize(20); }, EntryState::Truncated},
        {"cut inside the key", [&](std::string& b, PixelKey&) { b.resize(header - 3); },
         EntryState::Truncated},
        {"cut inside the pixels", [](std::string& b, PixelKey&) { b.resize(b.size() - 1); },
         EntryState::Truncated},
        {"empty (a crash before any byte)", [](std::string& b, PixelKey&) { b.clear(); },
         EntryState::Truncated},
        {"one pixel byte flipped", [](std::string& b, PixelKey&) { b[b.size() - 5] ^= 0x10; },
         EntryState::Corrupt},
        {"a byte more", [](std::string& b, PixelKey&) { b.push_back('x'); }, EntryState::Corrupt},
        {"not our magic", [](std::string& b, PixelKey&) { b[0] = 'P'; }, EntryState::Corrupt},
        {"another version", [](std::string& b, PixelKey&) { b[4] = 9; }, EntryState::Corrupt},
        {"the source changed", [](std::string&, PixelKey& k) { k.sourceHash = 100; }, EntryState::Stale},
        {"another picture's entry", [](std::string&, PixelKey& k) { k.name += "x"; }, EntryState::Stale},
        {"asked at another size",
         [](std::string&, PixelKey& k) {
             // The sides are swapped on purpose: 16x9 and 9x16 both take 576 bytes, so a check of
             // the byte count alone would accept this entry.
             k.width = 9;
             k.height = 16;
         },
         EntryState::WrongSize},
    };
    for (const Case& c : cases) {
        // Every case starts from the intact bytes and the original key, so damage does not add up
        // from one case to the next.
        std::string bytes = good;
        PixelKey asked = key;
        c.damage(bytes, asked);
        WriteAll(dir_ / "bad.px", bytes);
        // Sized from the key after the damage, since a case may have changed its width and height.
        std::vector<uint8_t> back(asked.bytes());
        EXPECT_EQ(PixelEntry::Read(dir_ / "bad.px", asked, back.data()), c.expected)
            << c.what << ": read as "
            << EntryStateName(PixelEntry::Read(dir_ / "bad.px", asked, back.data()));
    }
    std::vector<uint8_t> back(key.bytes());
    // A file that is not there is Missing, while the empty file among the cases above is
    // Truncated.
    EXPECT_EQ(PixelEntry::Read(dir_ / "none.px", key, back.data()), EntryState::Missing);
}

TEST_F(DiskCacheTest, BadEntryIsLoggedOnceIgnoredAndRewritten) {
    DiskCache& cache = DiskCache::Instance();
    cache.Open(dir_);
    ASSERT_TRUE(cache.enabled());
    const PixelKey key{"Art/x@64x64+0,0", 7, 64, 64};
    std::vector<uint8_t> back(key.bytes());
    EXPECT_FALSE(cache.Load(key, back.data()));
    cache.Store(key, Pixels(64, 64, 3));
    // The file is looked at only after Flush, so the test does not depend on when Store's write
    // takes place.
    cache.Flush();
    ASSERT_TRUE(cache.Load(key, back.data()));
    EXPECT_EQ(back, Pixels(64, 64, 3));

    std::string bytes = ReadAll(cache.FileOf(key));
    // XOR with 0xff changes the byte whatever its value was, and the file keeps its length.
    bytes[bytes.size() / 2] ^= 0xff;
    WriteAll(cache.FileOf(key), bytes);
    EXPECT_FALSE(cache.Load(key, back.data()));
    EXPECT_FALSE(cache.Load(key, back.data()));
    EXPECT_EQ(Logged("is corrupt"), 1) << "logged once, however often it is met";

    cache.Store(key, Pixels(64, 64, 3));  // what the caller does after making the picture anew
    cache.Flush();
    std::fill(back.begin(), back.end(), 0);
    EXPECT_TRUE(cache.Load(key, back.data()));
    EXPECT_EQ(back, Pixels(64, 64, 3));
    const DiskCache::Stats s = cache.stats();
    // The two hits are the loads after each Store. The one miss is the first load, when there was
    // no file; the two loads of the damaged file count as rejected and not as misses.
    EXPECT_EQ(s.hits, 2u);
    EXPECT_EQ(s.misses, 1u);
    EXPECT_EQ(s.rejected, 2u);
    EXPECT_EQ(s.written, 2u);
}

TEST_F(DiskCacheTest, FolderStaysUnderItsCapLeastRecentlyUsedOutFirst) {
    DiskCache& cache = DiskCache::Instance();
    // The keys differ only in a name of one letter, so their entries are equally large and one
    // FileBytes result serves for all four.
    const PixelKey a{"a", 1, 32, 32}, b{"b", 1, 32, 32}, c{"c", 1, 32, 32}, d{"d", 1, 32, 32};
    const uint64_t entry = PixelEntry::FileBytes(a);
    // Room for three and a half entries; a trim leaves three quarters of it: two entries.
    cache.Open(dir_, entry * 7 / 2);
    // Three entries fit under a cap of 3.5, so nothing is evicted yet.
    for (const PixelKey& k : {a, b, c}) cache.Store(k, Pixels(32, 32, 0));
    cache.Flush();
    const auto now = fs::file_time_type::clock::now();
    // The times are set by hand, since files written moments apart might get equal ones. b is made
    // newer than c, so age and the order of storing disagree.
    fs::last_write_time(cache.FileOf(a), now - std::chrono::hours(3));
    fs::last_write_time(cache.FileOf(b), now - std::chrono::hours(1));
    fs::last_write_time(cache.FileOf(c), now - std::chrono::hours(2));
    std::vector<uint8_t> back(a.bytes());
    // Load has to refresh the file's time. Without that, a would be three hours old and the first
    // to go.
    ASSERT_TRUE(cache.Load(a, back.data()));  // a is used again: now the newest
    cache.Store(d, Pixels(32, 32, 0));
    // With d there are 4 entries against a cap of 3.5, so the trim goes down to 2.625. From the
    // oldest on, c goes (3 left, still too many), then b (2 left), and a and d stay.
    cache.Flush();
    EXPECT_TRUE(fs::exists(cache.FileOf(a)));
    EXPECT_FALSE(fs::exists(cache.FileOf(b)));
    EXPECT_FALSE(fs::exists(cache.FileOf(c)));
    EXPECT_TRUE(fs::exists(cache.FileOf(d)));
    EXPECT_EQ(cache.stats().evicted, 2u);
}

TEST_F(DiskCacheTest, FolderThatCannotBeUsedMeansNoCache) {
    DiskCache& cache = DiskCache::Instance();
    const PixelKey key{"k", 1, 8, 8};
    std::vector<uint8_t> back(key.bytes());
    // A file where the folder should be.
    WriteAll(dir_ / "file", "x");
    cache.Open(dir_ / "file" / "cache");
    // A path below a regular file cannot be created even by root, so this holds whatever rights
    // the tests run with.
    EXPECT_FALSE(cache.enabled());
    EXPECT_EQ(Logged("running without a disk cache"), 1);
    cache.Store(key, Pixels(8, 8, 0));
    cache.Flush();
    EXPECT_FALSE(cache.Load(key, back.data()));

    // A folder that goes away and cannot be made again while the game runs: the writes stop.
    cache.Open(dir_ / "gone");
    // The same instance is usable again after a failed Open, and Open makes the missing folder
    // itself.
    ASSERT_TRUE(cache.enabled());
    fs::remove_all(dir_ / "gone");
    // A file now holds the folder's name, so the write fails and the folder cannot be made again
    // either.
    WriteAll(dir_ / "gone", "now a file");
    cache.Store(key, Pixels(8, 8, 0));
    cache.Flush();
    EXPECT_FALSE(cache.enabled());
    EXPECT_EQ(Logged("running without a disk cache from here on"), 1);
    EXPECT_FALSE(cache.Load(key, back.data()));
    cache.Store(key, Pixels(8, 8, 0));  // quietly nothing
    cache.Flush();
    // This shorter text matches both messages: one from the failed Open, one from the failed
    // write. The Store after that must not add a third.
    EXPECT_EQ(Logged("running without a disk cache"), 2);
}

TEST_F(DiskCacheTest, DefaultFolderFollowsTheXdgRules) {
    const char* oldXdg = std::getenv("XDG_CACHE_HOME");
    const char* oldHome = std::getenv("HOME");
    // Copied because setenv may invalidate what getenv returned. The old pointers are used
    // afterwards only to tell whether a variable was set at all.
    const std::string savedXdg = oldXdg ? oldXdg : "", savedHome = oldHome ? oldHome : "";
    ::setenv("HOME", "/home/player", 1);
    ::setenv("XDG_CACHE_HOME", "/var/cache/player", 1);
    EXPECT_EQ(DiskCache::DefaultFolder("com.quirkquest.and"),
              fs::path("/var/cache/player/com.quirkquest.and"));
    ::setenv("XDG_CACHE_HOME", "relative/cache", 1);  // to be ignored
    EXPECT_EQ(DiskCache::DefaultFolder("com.quirkquest.and"),
              fs::path("/home/player/.cache/com.quirkquest.and"));
    ::unsetenv("XDG_CACHE_HOME");
    EXPECT_EQ(DiskCache::DefaultFolder("com.quirkquest.and"),
              fs::path("/home/player/.cache/com.quirkquest.and"));
    // A variable that was unset is unset again, not left empty. The checks above are EXPECTs,
    // which carry on after a failure, so this restoring is still reached.
    oldXdg ? ::setenv("XDG_CACHE_HOME", savedXdg.c_str(), 1) : ::unsetenv("XDG_CACHE_HOME");
    oldHome ? ::setenv("HOME", savedHome.c_str(), 1) : ::unsetenv("HOME");
}

}  // namespace
}  // namespace eng
