// The disk cache played: the real game opens the stage list and a level with a fresh cache folder
// and writes the thumbnails and the board's art to it; booted again, it reads them all back instead
// of decoding and rasterising, and draws the very same frame as a game without a cache; an entry
// damaged on disk is noticed once, drawn anew (the same frame again) and rewritten.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/host/TestHost.h"
#include "engine/render/Renderer.h"
#include "engine/resources/DiskCache.h"
#include "engine/resources/RasterCache.h"
#include "engine/ui/UISystem.h"
#include "game/GameApp.h"
#include "game/shell/UIManager.h"
#include "game/state/DataManager.h"
#include "tests/support/GameContentGaps.h"

namespace game {
namespace {

namespace fs = std::filesystem;

constexpr double kLevel = 52;  // the board with the most vector art

struct Played {
    bool video = false;
    eng::CapturedFrame list, frame;  // the stage list's, the level's
    eng::DiskCache::Stats disk;
    eng::RasterCache::Counts made;  // tiles made during the run
    int warnings = 0;               // the cache's about bad entries
    size_t levels = 0;              // in the stage list
};

// Boots the game on a fresh data folder (and cacheDir, empty for none), opens the stage list, then
// the level, lets its opening play and captures the frame.
Played Play(const std::string& cacheDir) {
    Played p;
    const eng::RasterCache::Counts before = eng::RasterCache::Instance().counts();
    eng::TestHost::Setup s;
    s.config = MakeAppConfig();
    s.expectErrors = test_support::GameContentGaps();
    s.cacheDir = cacheDir;
    eng::TestHost host(s);
    EXPECT_TRUE(host.ok());
    if (!host.ok() || !host.app().renderer()) return p;
    p.video = true;
    host.Frames(2);
    auto& pd = DataManager::Instance().playerData;
    pd.IsFinishGuide = true;
    pd.UnlockHightestFindItemsLevel = kLevel;
    UIManager* ui = UIManager::Instance();
    EXPECT_NE(ui, nullptr);
    if (!ui) return p;
    ui->OpenUI("UIStageList", true);
    p.levels = DataManager::Instance().levelConfigs.Count();
    host.Frames(2);
    auto capture = [&](eng::CapturedFrame& into) {
        eng::Renderer& r = *host.app().renderer();
        r.BeginFrame(eng::Color::Black());
        r.Draw(host.app().ui()->drawList());
        EXPECT_TRUE(r.Capture(into));
        r.Present();
    };
    capture(p.list);
    EXPECT_TRUE(ui->OpenLevel(kLevel));
    host.Frames(20);  // the opening animation
    capture(p.frame);
    eng::DiskCache::Instance().Flush();
    p.disk = eng::DiskCache::Instance().stats();
    const eng::RasterCache::Counts after = eng::RasterCache::Instance().counts();
    p.made = {after.rasterised - before.rasterised, after.fromDisk - before.fromDisk};
    for (const std::string& line : host.log()) p.warnings += line.starts_with("Warning: DiskCache:") ? 1 : 0;
    return p;
}

// The key an entry file holds (after the fixed part of its header).
std::string KeyOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    char header[40];
    if (!in.read(header, sizeof header)) return {};
    uint32_t length = 0;
    std::memcpy(&length, header + 20, 4);
    std::string key(std::min<uint32_t>(length, 4096), '\0');
    in.read(key.data(), static_cast<std::streamsize>(key.size()));
    return key;
}

std::string Bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

size_t Differences(const eng::CapturedFrame& a, const eng::CapturedFrame& b) {
    if (a.rgba.size() != b.rgba.size()) return std::max(a.rgba.size(), b.rgba.size());
    size_t n = 0;
    for (size_t i = 0; i < a.rgba.size(); ++i) n += a.rgba[i] != b.rgba[i];
    return n;
}

TEST(DiskCachePlay, LevelAndStageListComeFromTheCacheAndLookTheSame) {
    const fs::path cache = fs::temp_directory_path() / ("qq-cache-play-" + std::to_string(::getpid()));
    fs::remove_all(cache);

    const Played none = Play("");
    if (!none.video) GTEST_SKIP() << "no video";

    // First run: nothing to read; every thumbnail shown and every picture of the board is written.
    const Played first = Play(cache.string());
    EXPECT_EQ(first.disk.hits, 0u);
    EXPECT_EQ(first.made.fromDisk, 0);
    EXPECT_GT(first.made.rasterised, 50);
    EXPECT_EQ(first.disk.rejected, 0u);
    std::vector<fs::path> entries;
    int thumbnails = 0, art = 0;

    for (const auto& e : fs::directory_iterator(cache)) {
        ASSERT_EQ(e.path().extension(), ".px") << "a temporary file left behind: " << e.path().filename();
        entries.push_back(e.path());
        const std::string key = KeyOf(e.path());
        thumbnails += key.starts_with("png:Atlas/StageList/");
        art += key.find('@') != std::string::npos;
    }
    EXPECT_EQ(entries.size(), first.disk.written);
    EXPECT_EQ(static_cast<size_t>(thumbnails), first.levels) << "one thumbnail a level";
    EXPECT_GT(art, 100) << "each raster the level waited for";
    EXPECT_EQ(Differences(first.frame, none.frame), 0u);
    EXPECT_EQ(Differences(first.list, none.list), 0u);

    // Second run: all of it read back, nothing rasterised, the same picture.
    const Played second = Play(cache.string());
    EXPECT_EQ(second.disk.hits, entries.size());
    EXPECT_EQ(second.disk.misses, 0u);
    EXPECT_EQ(second.made.fromDisk, art) << "every raster waited for came from the cache";
    EXPECT_EQ(second.disk.written, 0u);
    EXPECT_EQ(Differences(second.frame, none.frame), 0u) << "drawn from the cache, the frame is the same";
    EXPECT_EQ(Differences(second.list, none.list), 0u) << "the thumbnails too";

    // A flipped byte in the largest entry of the board's art: ignored, said once, made anew, rewritten.
    fs::path damaged;
    for (const fs::path& e : entries)
        if (KeyOf(e).find('@') != std::string::npos &&
            (damaged.empty() || fs::file_size(e) > fs::file_size(damaged)))
            damaged = e;
    ASSERT_FALSE(damaged.empty());
    const std::string good = Bytes(damaged);
    std::string bad = good;
    bad[bad.size() - 1000] ^= 0x5a;
    std::ofstream(damaged, std::ios::binary | std::ios::trunc) << bad;
    const Played third = Play(cache.string());
    EXPECT_EQ(third.disk.rejected, 1u);
    EXPECT_EQ(third.warnings, 1);
    EXPECT_EQ(third.made.fromDisk, art - 1);
    EXPECT_EQ(third.disk.written, 1u);
    EXPECT_EQ(Differences(third.frame, none.frame), 0u);
    EXPECT_TRUE(Bytes(damaged) == good) << "the entry is written anew, as it was";
    fs::remove_all(cache);
}

}  // namespace
}  // namespace game
