#include "engine/resources/DiskCache.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <system_error>
#include <tuple>

#if defined(__linux__)
#include <sys/resource.h>
#include <unistd.h>
#endif

#include "engine/core/Log.h"
#include "engine/resources/ContentHash.h"

namespace eng {

namespace fs = std::filesystem;

DiskCache& DiskCache::Instance() {
    static DiskCache cache;
    return cache;
}

DiskCache::~DiskCache() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        queue_.clear();  // the process is ending: what is not written is written on a later run
    }
    wake_.notify_all();
    if (writer_.joinable()) writer_.join();
}

fs::path DiskCache::DefaultFolder(std::string_view identifier) {
#if defined(__EMSCRIPTEN__)
    (void)identifier;
    return {};
#else
    if (identifier.empty()) return {};
    // A relative XDG_CACHE_HOME is to be ignored, as the XDG rules say.
    const char* xdg = std::getenv("XDG_CACHE_HOME");
    if (xdg && xdg[0] == '/') return fs::path(xdg) / identifier;
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return fs::path(home) / ".cache" / identifier;
    return {};
#endif
}

void DiskCache::Open(const fs::path& folder, uint64_t capBytes) {
    Close();
    if (folder.empty()) return;
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec || !fs::is_directory(folder, ec)) {
        Log::Warning("DiskCache: cannot use the cache folder " + folder.string() + " (" +
                     (ec ? ec.message() : std::string("not a folder")) + "); running without a disk cache");
        return;
    }
    std::lock_guard lock(mutex_);
    folder_ = folder;
    cap_ = std::max<uint64_t>(capBytes, 1);
    scanned_ = false;
    folderBytes_ = 0;
    warned_.clear();
    for (auto* c : {&hits_, &misses_, &rejected_, &written_, &dropped_, &evicted_}) *c = 0;
    enabled_ = true;
}

void DiskCache::Close() {
    Flush();
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (writer_.joinable()) writer_.join();
    std::lock_guard lock(mutex_);
    stopping_ = false;
    enabled_ = false;
    folder_.clear();
}

fs::path DiskCache::folder() const {
    std::lock_guard lock(mutex_);
    return folder_;
}

fs::path DiskCache::FileOf(const PixelKey& key) const {
    char name[24];
    std::snprintf(name, sizeof name, "%016llx.px", static_cast<unsigned long long>(ContentHash(key.name)));
    return folder() / name;
}

bool DiskCache::Load(const PixelKey& key, uint8_t* dst) {
    if (!enabled_ || key.bytes() == 0) return false;
    const fs::path file = FileOf(key);
    if (file.parent_path().empty()) return false;  // closed meanwhile
    const EntryState state = PixelEntry::Read(file, key, dst);
    if (state == EntryState::Good) {
        ++hits_;
        std::error_code ec;  // least recently used goes first when the folder is trimmed
        fs::last_write_time(file, fs::file_time_type::clock::now(), ec);
        return true;
    }
    if (state == EntryState::Missing) {
        ++misses_;
        return false;
    }
    ++rejected_;
    bool first;
    {
        std::lock_guard lock(mutex_);
        first = warned_.insert(file.filename().string()).second;
    }
    if (first)
        Log::Warning("DiskCache: the entry " + file.filename().string() + " for '" + key.name + "' is " +
                     EntryStateName(state) + "; the picture is made anew and the entry rewritten");
    return false;
}

void DiskCache::Store(PixelKey key, std::vector<uint8_t> rgba) {
    if (!enabled_ || rgba.size() != key.bytes() || rgba.empty()) return;
    {
        std::lock_guard lock(mutex_);
        if (queuedBytes_ + rgba.size() > kMaxQueued) {
            ++dropped_;
            return;
        }
        queuedBytes_ += rgba.size();
        queue_.push_back({std::move(key), std::move(rgba)});
        if (!writer_.joinable()) writer_ = std::thread([this] { Run(); });
    }
    wake_.notify_one();
}

void DiskCache::Flush() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return queue_.empty() && !writing_; });
}

DiskCache::Stats DiskCache::stats() const {
    return {hits_, misses_, rejected_, written_, dropped_, evicted_};
}

void DiskCache::Run() {
#if defined(__linux__)
    // Below the main thread, as the raster workers are: writing entries never costs a frame.
    setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 5);
#endif
    std::unique_lock lock(mutex_);
    while (true) {
        wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (queue_.empty()) return;  // stopping, and all written
        Pending p = std::move(queue_.front());
        queue_.pop_front();
        writing_ = true;
        const fs::path folder = folder_;
        lock.unlock();
        if (!folder.empty()) Write(folder, p);
        lock.lock();
        writing_ = false;
        queuedBytes_ -= p.rgba.size();
        if (queue_.empty()) idle_.notify_all();
    }
}

void DiskCache::Write(const fs::path& folder, const Pending& p) {
    std::error_code ec;
    if (!scanned_) {
        // The folder's size, once a run; temporary files of a run that was killed mid-write go.
        const auto old = fs::file_time_type::clock::now() - std::chrono::hours(1);
        for (auto it = fs::directory_iterator(folder, ec); !ec && it != fs::directory_iterator();
             it.increment(ec)) {
            std::error_code fileEc;
            const fs::path& f = it->path();
            if (f.extension() == ".px") {
                folderBytes_ += it->file_size(fileEc);
            } else if (f.extension() == ".tmp" && it->last_write_time(fileEc) < old && !fileEc) {
                fs::remove(f, fileEc);
            }
        }
        scanned_ = true;
    }
    PixelKey key = p.key;
    const fs::path file = FileOf(key);
    if (file.parent_path() != folder) return;  // reopened elsewhere meanwhile
    std::string error;
    bool ok = PixelEntry::Write(file, key, p.rgba.data(), static_cast<size_t>(key.width) * 4, error);
    if (!ok && !fs::is_directory(folder, ec)) {  // removed while the game ran: made again, once
        fs::create_directories(folder, ec);
        ok = PixelEntry::Write(file, key, p.rgba.data(), static_cast<size_t>(key.width) * 4, error);
    }
    if (!ok) {
        Disable("cannot write " + file.string() + ": " + error);
        return;
    }
    ++written_;
    folderBytes_ += PixelEntry::FileBytes(key);
    if (folderBytes_ > cap_) Trim(folder);
}

void DiskCache::Trim(const fs::path& folder) {
    std::vector<std::tuple<fs::file_time_type, uintmax_t, fs::path>> entries;
    uint64_t total = 0;
    std::error_code ec;
    for (auto it = fs::directory_iterator(folder, ec); !ec && it != fs::directory_iterator();
         it.increment(ec)) {
        if (it->path().extension() != ".px") continue;
        std::error_code fileEc;
        const uintmax_t size = it->file_size(fileEc);
        const auto time = it->last_write_time(fileEc);
        if (fileEc) continue;
        entries.emplace_back(time, size, it->path());
        total += size;
    }
    std::sort(entries.begin(), entries.end());
    const uint64_t goal = cap_ / 4 * 3;
    for (const auto& [time, size, path] : entries) {
        if (total <= goal) break;
        std::error_code removeEc;
        if (fs::remove(path, removeEc)) {
            total -= size;
            ++evicted_;
        }
    }
    folderBytes_ = total;
}

void DiskCache::Disable(const std::string& why) {
    {
        std::lock_guard lock(mutex_);
        if (!enabled_) return;
        enabled_ = false;
        for (const Pending& p : queue_) queuedBytes_ -= p.rgba.size();
        queue_.clear();
    }
    Log::Warning("DiskCache: " + why + "; running without a disk cache from here on");
}

}  // namespace eng
