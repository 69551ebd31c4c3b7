#pragma once
// Decoded and rasterised pictures kept on disk between runs (PixelEntry files in the cache folder,
// named after their key), so a later open reads pixels instead of decoding or rasterising them.
// Entries are written by a thread of the cache's own, after the pixels were first used; the folder
// is kept under a byte cap, the entries least recently used removed first. A bad entry (cut short,
// damaged, of another size, of a changed source) is ignored, logged once, and written anew by the
// next Store. Without a folder, or when it cannot be made or written, there is no cache and nothing
// else changes. Load and Store may be called from any thread.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/resources/PixelEntry.h"

namespace eng {

class DiskCache {
public:
    static DiskCache& Instance();
    DiskCache() = default;
    ~DiskCache();
    DiskCache(const DiskCache&) = delete;
    DiskCache& operator=(const DiskCache&) = delete;

    // Entries in the folder at most; past it the oldest go until a quarter is free.
    static constexpr uint64_t kDefaultCap = 256ull << 20;
    // Pixels waiting for the writer at most; past it a Store is dropped (written on a later run).
    static constexpr size_t kMaxQueued = 64u << 20;

    // The platform's cache folder for the app: $XDG_CACHE_HOME/<identifier>, else
    // ~/.cache/<identifier>; empty on the web, which has no such folder.
    static std::filesystem::path DefaultFolder(std::string_view identifier);

    // Uses folder (made when missing) from now on, with counters at zero; empty: no cache. A folder
    // that cannot be made leaves no cache (a warning).
    void Open(const std::filesystem::path& folder, uint64_t capBytes = kDefaultCap);
    // Writes what is queued, then no cache.
    void Close();
    bool enabled() const { return enabled_; }
    std::filesystem::path folder() const;
    std::filesystem::path FileOf(const PixelKey& key) const;

    // Fills dst (key.bytes() bytes) from a good entry for key; false otherwise (a bad entry is
    // logged once, the first time it is met).
    bool Load(const PixelKey& key, uint8_t* dst);
    // Queues the pixels (width x height RGBA, packed rows) to be written as key's entry.
    void Store(PixelKey key, std::vector<uint8_t> rgba);
    // Waits until every queued entry is written (or has failed).
    void Flush();

    struct Stats {
        uint64_t hits = 0, misses = 0, rejected = 0;  // Loads: good, missing, bad
        uint64_t written = 0, dropped = 0, evicted = 0;
    };
    Stats stats() const;

private:
    struct Pending {
        PixelKey key;
        std::vector<uint8_t> rgba;
    };
    void Run();
    void Write(const std::filesystem::path& folder, const Pending& p);
    void Trim(const std::filesystem::path& folder);
    void Disable(const std::string& why);

    mutable std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::filesystem::path folder_;
    uint64_t cap_ = kDefaultCap;
    std::atomic<bool> enabled_{false};
    std::deque<Pending> queue_;
    size_t queuedBytes_ = 0;
    bool writing_ = false, stopping_ = false;
    bool scanned_ = false;  // the folder's size is known (the writer's)
    uint64_t folderBytes_ = 0;
    std::set<std::string> warned_;  // entries logged as bad
    std::thread writer_;

    std::atomic<uint64_t> hits_{0}, misses_{0}, rejected_{0}, written_{0}, dropped_{0}, evicted_{0};
};

}  // namespace eng
