#pragma once
// Cold opens timed with the disk cache warm and without it, interleaved (one of each in turn), so a
// machine whose load drifts during the run weighs on both alike. The disk cache's folder lives in
// the temporary folder (bench/run's scratch folder) and goes with the run.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/resources/DiskCache.h"

namespace bench {

// The process's processor time so far, every thread's, in ms: what an open costs whatever the
// machine's load, beside the wall time it took.
inline double ProcessCpuMs() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3;
}

struct ColdOpenSamples {
    std::vector<double> cached, uncached;        // wall ms
    std::vector<double> cachedCpu, uncachedCpu;  // processor ms, all threads

    // Times fn as one open, cached or not.
    template <class Fn>
    void Time(bool isCached, Fn&& fn) {
        const double cpu0 = ProcessCpuMs();
        const auto t0 = std::chrono::steady_clock::now();
        fn();
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        (isCached ? cached : uncached).push_back(ms);
        (isCached ? cachedCpu : uncachedCpu).push_back(ProcessCpuMs() - cpu0);
    }

    static double Median(std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v.empty() ? 0 : v[v.size() / 2];
    }
    // Counters <prefix>_ms (median), _min_ms and _max_ms for each side.
    void Report(benchmark::State& state) const {
        auto put = [&](const std::string& name, const std::vector<double>& v) {
            if (v.empty()) return;
            state.counters[name + "_ms"] = Median(v);
            state.counters[name + "_min_ms"] = *std::min_element(v.begin(), v.end());
            state.counters[name + "_max_ms"] = *std::max_element(v.begin(), v.end());
        };
        put("cached", cached);
        put("uncached", uncached);
        state.counters["cached_cpu_ms"] = Median(cachedCpu);
        state.counters["uncached_cpu_ms"] = Median(uncachedCpu);
    }
};

inline std::filesystem::path ScratchCacheFolder(const std::string& name) {
    return std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::getpid()));
}

// The disk cache on (its folder) or off, for the next cold open.
inline void UseDiskCache(const std::filesystem::path& folder, bool on) {
    eng::DiskCache& disk = eng::DiskCache::Instance();
    if (on && disk.folder() != folder) disk.Open(folder);
    if (!on) disk.Close();
}

}  // namespace bench
