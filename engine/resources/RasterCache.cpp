#include "engine/resources/RasterCache.h"

#include <algorithm>
#include <atomic>
#include <chrono>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "engine/resources/DiskCache.h"
#include "engine/resources/SvgRaster.h"
#include "engine/resources/WorkerPool.h"

namespace eng {

struct RasterCache::Job {
    std::shared_ptr<const SvgRaster> svg;
    Key key;
    int levelW = 0, levelH = 0, x = 0, y = 0, w = 0, h = 0;
    std::atomic<bool> cancelled{false};
    // A raster waited for before a first frame is kept on disk too, under diskKey.
    bool persist = false;
    // A zoomed tile keeps only what shows of it (see Upload).
    bool crop = false;
    PixelKey diskKey;
    // Written by the worker before the job is handed back.
    bool ok = false, skipped = false, fromDisk = false;
    std::vector<uint8_t> pixels;
    TexelCoverage coverage;  // measured on the worker, so the main thread need not
    std::string error;
};

struct RasterCache::Entry {
    std::shared_ptr<const SvgRaster> svg;  // keeps the key's pointer unique
    std::string path;
    RasterTilePtr tile;
    std::shared_ptr<Job> job;  // while being rasterised or waiting for its texture
    uint64_t lastWanted = 0, lastUsed = 0;
    bool urgent = false, failed = false;
};

RasterCache& RasterCache::Instance() {
    static RasterCache cache;
    return cache;
}

RasterCache::RasterCache() = default;

RasterCache::~RasterCache() {
    pool_.reset();  // no worker may hand a job back any more
}

void RasterCache::SetBudget(size_t idle, size_t uploadPerFrame, size_t total) {
    idleBudget_ = idle;
    uploadBudget_ = std::max<size_t>(uploadPerFrame, 1);
    totalBudget_ = total;
}

RasterTilePtr RasterCache::Request(const std::shared_ptr<const SvgRaster>& svg, const std::string& path,
                                   const RasterLevel& level, int col, int row, bool urgent) {
    if (!svg || col < 0 || row < 0 || col >= level.cols || row >= level.rows) return nullptr;
    Key key{svg.get(), level.size, level.tile, col, row};
    if (!urgent && inFlight_ >= kMaxInFlight && !entries_.count(key)) return nullptr;
    auto [it, added] = entries_.try_emplace(key);
    Entry& e = it->second;
    e.lastWanted = frame_;
    if (added) {
        e.svg = svg;
        e.path = path;
        Job geometry;
        geometry.key = key;
        geometry.levelW = level.width;
        geometry.levelH = level.height;
        level.Cell(col, row, geometry.x, geometry.y, geometry.w, geometry.h);
        Submit(e, geometry, urgent);
    }
    if (e.tile) {
        e.lastUsed = frame_;
        return e.tile;
    }
    if (e.failed || !e.job) return nullptr;
    e.job->cancelled = false;
    if (urgent && !e.urgent) {
        e.urgent = true;
        ++urgentPending_;
    }
    return nullptr;
}

void RasterCache::Submit(Entry& e, const Job& geometry, bool urgent) {
    auto job = std::make_shared<Job>();
    job->svg = e.svg;
    job->key = geometry.key;
    job->levelW = geometry.levelW;
    job->levelH = geometry.levelH;
    job->x = geometry.x;
    job->y = geometry.y;
    job->w = geometry.w;
    job->h = geometry.h;
    // Zoomed tiles come and go with a pinch; only the rasters a first frame waits for go to disk.
    job->persist = urgent && !e.path.empty() && DiskCache::Instance().enabled();
    job->crop = cropTiles_ && !urgent;
    if (job->persist)
        job->diskKey = {e.path + "@" + std::to_string(job->levelW) + "x" + std::to_string(job->levelH) + "+" +
                            std::to_string(job->x) + "," + std::to_string(job->y),
                        e.svg->contentHash(), job->w, job->h};
    if (!e.job) ++inFlight_;
    e.job = job;
    if (!pool_) {
#if defined(__GLIBC__)
        // Tile buffers of a megabyte come and go on the workers. glibc's sliding mmap threshold
        // would soon serve them from per-thread arenas that never shrink (tens of megabytes of
        // resident memory after a zoom); a fixed threshold keeps them mapped and given back.
        mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
        pool_ = std::make_unique<WorkerPool>();
        pool_->SetActive(kBackgroundWorkers);
    }
    pool_->Submit(
        [this, job] {
            if (job->cancelled) {
                job->skipped = true;
            } else {
                if (job->persist) {
                    job->pixels.resize(job->diskKey.bytes());
                    job->ok = job->fromDisk = DiskCache::Instance().Load(job->diskKey, job->pixels.data());
                }
                if (!job->ok)
                    job->ok = job->svg->Rasterise(job->levelW, job->levelH, job->x, job->y, job->w, job->h,
                                                  job->pixels, job->error);
                if (job->ok) job->coverage = MeasureCoverage(job->pixels.data(), job->w, job->h, job->w * 4);
            }
            {
                std::lock_guard lock(doneMutex_);
                done_.push_back(job);
            }
            doneCv_.notify_all();
        },
        urgent);
}

RasterCache::Entry* RasterCache::EntryOf(const Job& job) {
    auto it = entries_.find(job.key);
    return it != entries_.end() && it->second.job.get() == &job ? &it->second : nullptr;
}

// The entry's job is over, one way or another.
void RasterCache::Settle(Entry& e) {
    if (e.job) --inFlight_;
    e.job = nullptr;
    if (e.urgent) --urgentPending_;
    e.urgent = false;
}

void RasterCache::Collect() {
    std::vector<std::shared_ptr<Job>> done;
    {
        std::lock_guard lock(doneMutex_);
        done.swap(done_);
    }
    for (const auto& job : done) Finish(job);
}

void RasterCache::Finish(const std::shared_ptr<Job>& job) {
    Entry* e = EntryOf(*job);
    if (!e) return;  // cleared meanwhile
    if (job->skipped) {
        if (e->lastWanted + 1 >= frame_) {  // asked for again after it was abandoned
            Submit(*e, *job, e->urgent);
        } else {
            Settle(*e);
            entries_.erase(job->key);
        }
        return;
    }
    if (!job->ok) {
        Log::Error("Image '" + e->path + "': the picture cannot be drawn at " + std::to_string(job->levelW) +
                   "x" + std::to_string(job->levelH) + ": " + job->error);
        e->failed = true;
        Settle(*e);
        return;
    }
    finished_.push_back(job);
}

bool RasterCache::Upload(const std::shared_ptr<Job>& job) {
    Entry* e = EntryOf(*job);
    if (!e) return false;
    Renderer* renderer = Renderer::Current();
    // A zoomed tile's texture holds only the texels that show, and one transparent texel round
    // them, so that filtering at their edge blends towards transparency as the whole tile's does
    // (the picture stays the same); a tile where nothing shows needs no texture. The base raster
    // stays whole: a hole frame maps the picture's borders onto its first tile.
    int cx = 0, cy = 0, cw = job->w, ch = job->h;
    TexelCoverage coverage = job->coverage;
    if (job->crop && coverage.known) {
        const TexelBox& v = coverage.visible;
        if (v.empty()) {
            cw = ch = 0;
        } else {
            cx = std::max(v.x0 - 1, 0);
            cy = std::max(v.y0 - 1, 0);
            cw = std::min(v.x1 + 1, job->w) - cx;
            ch = std::min(v.y1 + 1, job->h) - cy;
            for (TexelBox* b : {&coverage.visible, &coverage.opaque}) {
                if (b->empty()) continue;
                b->x0 -= cx;
                b->x1 -= cx;
                b->y0 -= cy;
                b->y1 -= cy;
            }
        }
    }
    TexturePtr texture;
    if (renderer && cw > 0 && ch > 0) {
        const uint8_t* first = job->pixels.data() + (static_cast<size_t>(cy) * job->w + cx) * 4;
        texture = renderer->CreateTexture(cw, ch, first, job->w * 4, &coverage);
    }
    if (!texture && cw > 0) {
        if (renderer) Log::Error("Image '" + e->path + "': no texture for a raster tile");
        e->failed = true;
    } else {
        auto tile = std::make_shared<RasterTile>();
        tile->texture = std::move(texture);
        tile->x = job->x + cx;
        tile->y = job->y + cy;
        tile->w = cw;
        tile->h = ch;
        e->tile = std::move(tile);
        e->lastUsed = frame_;
        bytes_ += static_cast<size_t>(cw) * ch * 4;
        ++(job->fromDisk ? counts_.fromDisk : counts_.rasterised);
        // Written by the disk cache's own thread; the texture has what it needs of the pixels.
        if (job->persist && !job->fromDisk) DiskCache::Instance().Store(job->diskKey, std::move(job->pixels));
    }
    Settle(*e);
    return true;
}

void RasterCache::Pump() {
    ++frame_;
    Collect();
    // Urgent tiles first and whole; the rest within the frame's budget, nearest the queue's front.
    size_t budget = uploadBudget_;
    std::vector<std::shared_ptr<Job>> keep;
    std::stable_partition(finished_.begin(), finished_.end(), [this](const std::shared_ptr<Job>& j) {
        Entry* e = EntryOf(*j);
        return e && e->urgent;
    });
    for (const auto& job : finished_) {
        Entry* e = EntryOf(*job);
        if (!e) continue;
        size_t size = job->pixels.size();
        if (e->urgent) {
            Upload(job);
        } else if (e->lastWanted + 1 < frame_) {  // nobody drew it last frame
            Settle(*e);
            entries_.erase(job->key);
        } else if (budget > 0) {
            Upload(job);
            budget -= std::min(budget, size);
        } else {
            keep.push_back(job);
        }
    }
    finished_.swap(keep);
    // Not asked for last frame: let the workers skip it.
    for (auto& [key, e] : entries_)
        if (e.job && !e.urgent && e.lastWanted + 1 < frame_) e.job->cancelled = true;
    Evict();
}

void RasterCache::FinishUrgent() {
    if (urgentPending_ <= 0 || !pool_) return;
    pool_->SetActive(pool_->threadCount());
    WaitUrgent();
    pool_->SetActive(kBackgroundWorkers);
}

void RasterCache::WaitUrgent() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (urgentPending_ > 0) {
        for (const auto& job : finished_) {
            Entry* e = EntryOf(*job);
            if (e && e->urgent) Upload(job);
        }
        std::erase_if(finished_, [this](const std::shared_ptr<Job>& j) { return !EntryOf(*j); });
        if (urgentPending_ <= 0) break;
        if (pool_->RunOne()) {  // help rather than wait
            Collect();
            continue;
        }
        {
            std::unique_lock lock(doneMutex_);
            if (!doneCv_.wait_until(lock, deadline, [this] { return !done_.empty(); })) {
                Log::Error("RasterCache: art still not rasterised after 10 s; drawing without it");
                return;
            }
        }
        Collect();
    }
}

size_t RasterCache::idleBytes() const {
    size_t idle = 0;
    for (const auto& [key, e] : entries_)
        if (e.tile && e.tile.use_count() == 1) idle += static_cast<size_t>(e.tile->w) * e.tile->h * 4;
    return idle;
}

int RasterCache::pendingCount() const {
    int n = 0;
    for (const auto& [key, e] : entries_) n += e.job != nullptr;
    return n;
}

bool RasterCache::Spare(const Entry& e) const {
    // A tile made for an image that asked for it last frame is not spare: it is on its way there.
    return e.tile && e.tile.use_count() == 1 && e.lastWanted + 1 < frame_;
}

size_t RasterCache::spareBytes() const {
    size_t spare = 0;
    for (const auto& [key, e] : entries_)
        if (Spare(e)) spare += static_cast<size_t>(e.tile->w) * e.tile->h * 4;
    return spare;
}

void RasterCache::Evict() {
    size_t idle = spareBytes();
    // Spare tiles within their own budget, and none while the textures made are over the total
    // one: a zoom holding the sizes it passes through and the one it gathers keeps nothing else.
    size_t over = idle > idleBudget_ ? idle - idleBudget_ : 0;
    if (bytes_ > totalBudget_) over = std::max(over, std::min(idle, bytes_ - totalBudget_));
    if (over == 0) return;
    const size_t keep = idle - over;
    std::vector<std::pair<uint64_t, Key>> order;
    for (const auto& [key, e] : entries_)
        if (Spare(e)) order.emplace_back(e.lastUsed, key);
    std::sort(order.begin(), order.end());
    for (const auto& [used, key] : order) {
        if (idle <= keep) break;
        auto it = entries_.find(key);
        size_t size = static_cast<size_t>(it->second.tile->w) * it->second.tile->h * 4;
        idle -= size;
        bytes_ -= size;
        entries_.erase(it);
    }
}

void RasterCache::Clear() {
    for (auto& [key, e] : entries_)
        if (e.job) e.job->cancelled = true;
    entries_.clear();
    finished_.clear();
    urgentPending_ = 0;
    inFlight_ = 0;
    bytes_ = 0;
}

}  // namespace eng
