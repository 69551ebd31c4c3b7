#pragma once
// What each timed frame of a benchmark did beside drawing: raster tiles made into textures, the
// texture bytes made and let go, tiles still on their way, and the page faults the process took.
// The slowest frames' rows say what made them slow; BENCH_TRACE=<file> writes every row.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/render/TextureRegistry.h"
#include "engine/resources/RasterCache.h"

namespace bench {

class FrameTrace {
public:
    struct Row {
        double ms = 0;
        int tilesMade = 0, pending = 0;
        double texturesMb = 0;  // change in the bytes of live textures (made less let go)
        long faults = 0;        // minor page faults, every thread's
    };

    // Call just before a timed frame, then End with its time.
    void Begin() {
        const eng::RasterCache::Counts& c = eng::RasterCache::Instance().counts();
        tiles0_ = c.rasterised + c.fromDisk;
        bytes0_ = eng::TextureRegistry::LiveBytes();
        faults0_ = Faults();
    }
    void End(double ms) {
        const eng::RasterCache::Counts& c = eng::RasterCache::Instance().counts();
        Row r;
        r.ms = ms;
        r.tilesMade = c.rasterised + c.fromDisk - tiles0_;
        r.pending = eng::RasterCache::Instance().pendingCount();
        r.texturesMb =
            (static_cast<double>(eng::TextureRegistry::LiveBytes()) - static_cast<double>(bytes0_)) /
            1048576.0;
        r.faults = Faults() - faults0_;
        rows_.push_back(r);
    }
    const std::vector<Row>& rows() const { return rows_; }
    void Clear() { rows_.clear(); }

    // Counters <prefix>_slowest_*: what the slowest frame did, and how the frames that made tiles
    // compare with those that did not (medians).
    void Report(benchmark::State& state, const std::string& prefix) const {
        if (rows_.empty()) return;
        const Row& worst = *std::max_element(rows_.begin(), rows_.end(),
                                             [](const Row& a, const Row& b) { return a.ms < b.ms; });
        state.counters[prefix + "slowest_tiles"] = worst.tilesMade;
        state.counters[prefix + "slowest_textures_mb"] = worst.texturesMb;
        state.counters[prefix + "slowest_faults"] = static_cast<double>(worst.faults);
        std::vector<double> with, without;
        for (const Row& r : rows_) (r.tilesMade > 0 ? with : without).push_back(r.ms);
        state.counters[prefix + "median_with_tiles_ms"] = Median(with);
        state.counters[prefix + "median_without_tiles_ms"] = Median(without);
        state.counters[prefix + "frames_with_tiles"] = static_cast<double>(with.size());
    }

    // Appends the rows from `from` on to the file BENCH_TRACE names, under a title line.
    void Write(const std::string& title, size_t from = 0) const {
        const char* path = std::getenv("BENCH_TRACE");
        if (!path || !*path) return;
        FILE* f = std::fopen(path, "a");
        if (!f) return;
        std::fprintf(f, "# %s\n# frame ms tiles_made textures_mb pending faults\n", title.c_str());
        for (size_t i = from; i < rows_.size(); ++i) {
            const Row& r = rows_[i];
            std::fprintf(f, "%zu %.3f %d %+.2f %d %ld\n", i - from, r.ms, r.tilesMade, r.texturesMb,
                         r.pending, r.faults);
        }
        std::fclose(f);
    }

private:
    static long Faults() {
        rusage u{};
        getrusage(RUSAGE_SELF, &u);
        return u.ru_minflt;
    }
    static double Median(std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v.empty() ? 0 : v[v.size() / 2];
    }
    int tiles0_ = 0;
    size_t bytes0_ = 0;
    long faults0_ = 0;
    std::vector<Row> rows_;
};

}  // namespace bench
