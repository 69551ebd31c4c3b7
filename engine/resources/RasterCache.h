#pragma once
// Tiles of vector pictures rasterised at ladder sizes (RasterLevel), shared by every image that
// draws the same picture at the same size. Rasterising runs on worker threads; textures are made
// on the main thread in Pump, a few megabytes a frame so that a zoom never stalls one. Urgent
// requests (art about to be drawn for the first time) are waited for in FinishUrgent instead.
// Tiles no image holds stay cached, least recently used dropped first, within a byte budget, and
// only while all the textures made stay within a total one.
// Urgent tiles are read from the DiskCache when it has them, and written to it once made.
// Main thread only.
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <tuple>
#include <vector>

#include "engine/render/Texture.h"
#include "engine/resources/RasterLevel.h"

namespace eng {

class SvgRaster;
class WorkerPool;

struct RasterTile {
    TexturePtr texture;              // null: nothing of the tile shows
    int x = 0, y = 0, w = 0, h = 0;  // the texture's pixels within its level, y down
};
using RasterTilePtr = std::shared_ptr<const RasterTile>;

class RasterCache {
public:
    static RasterCache& Instance();
    RasterCache();
    ~RasterCache();
    RasterCache(const RasterCache&) = delete;
    RasterCache& operator=(const RasterCache&) = delete;

    // The tile when it is ready; otherwise null, and it is being rasterised (or, when many tiles
    // are already on their way, it is left to be asked for again). A tile not asked for again by
    // the next frame is abandoned. path names the picture in the log.
    RasterTilePtr Request(const std::shared_ptr<const SvgRaster>& svg, const std::string& path,
                          const RasterLevel& level, int col, int row, bool urgent);
    // Once a frame, before drawing: makes textures of finished tiles within the upload budget,
    // abandons what nobody asked for, drops idle tiles over the budget.
    void Pump();
    bool hasUrgent() const { return urgentPending_ > 0; }
    // Waits for every urgent tile and makes its texture.
    void FinishUrgent();

    size_t bytes() const { return bytes_; }  // every texture made
    size_t idleBytes() const;                // textures only the cache holds
    size_t spareBytes() const;               // of those, the ones no image is about to take
    int pendingCount() const;                // tiles asked for and not yet made
    // idle: bytes of textures kept that nothing holds; upload: bytes of texture made a frame (a
    // software renderer spends milliseconds a megabyte on new textures, uploading and first drawing);
    // total: past it no texture is kept that nothing holds (a zoom to 6 holds a level's first rasters
    // and a screen or two of sharp tiles, about 30 MB on the densest board).
    static constexpr size_t kIdleBudget = 8u << 20, kUploadBudget = 2u << 20, kTotalBudget = 32u << 20;
    void SetBudget(size_t idle, size_t uploadPerFrame, size_t total = kTotalBudget);
    // On (the default): a zoomed tile's texture holds only the part of it that shows. Off: whole
    // tiles, the picture that cropping is checked against.
    void SetCropTiles(bool crop) { cropTiles_ = crop; }
    // Drops every tile (images keep the ones they hold).
    void Clear();
    // Tiles made since the start: rasterised here, or read from the disk cache.
    struct Counts {
        int rasterised = 0, fromDisk = 0;
    };
    const Counts& counts() const { return counts_; }

private:
    struct Job;
    struct Entry;
    using Key = std::tuple<const SvgRaster*, int, int, int, int>;  // picture, level size, tile, column, row

    void Submit(Entry& e, const Job& geometry, bool urgent);
    void Collect();
    void Finish(const std::shared_ptr<Job>& job);
    bool Upload(const std::shared_ptr<Job>& job);
    void Evict();
    bool Spare(const Entry& e) const;
    void WaitUrgent();
    Entry* EntryOf(const Job& job);
    void Settle(Entry& e);

    std::map<Key, Entry> entries_;
    std::vector<std::shared_ptr<Job>> finished_;  // rasterised, waiting for the upload budget
    // Jobs on their way at most, urgent ones aside: bounds the finished pixels waiting for upload
    // and keeps the queue to what is on screen now during a fast pan.
    static constexpr int kMaxInFlight = 48;
    // Workers rasterising while frames are drawn; all of them work while FinishUrgent waits.
    static constexpr int kBackgroundWorkers = 2;
    uint64_t frame_ = 1;
    int urgentPending_ = 0;
    int inFlight_ = 0;  // entries with a job
    size_t bytes_ = 0;
    Counts counts_;
    size_t idleBudget_ = kIdleBudget;
    size_t uploadBudget_ = kUploadBudget;
    size_t totalBudget_ = kTotalBudget;
    bool cropTiles_ = true;

    std::mutex doneMutex_;
    std::condition_variable doneCv_;
    std::vector<std::shared_ptr<Job>> done_;  // from the workers
    std::unique_ptr<WorkerPool> pool_;        // last: its threads stop before the rest goes
};

}  // namespace eng
