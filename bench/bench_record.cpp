// Saving the player record (serialize, write a temporary file, flush it to disk, rename it over
// the old one, flush the folder) and loading it, against writing the same bytes raw with one flush.
// Prints the save and raw figures and their ratio, and what one save costs the game's main thread:
// the frame's end serialises the record and hands it to the saver thread, which writes it.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "game/state/DataManager.h"
#include "game/state/PlayerData.h"
#include "game/state/RecordFile.h"
#include "game/state/RecordSaver.h"
#include "game/state/StateFormats.h"
#include "game/util/Tool.h"

using namespace game;
namespace fs = std::filesystem;

namespace {

const fs::path& Folder() {
    static const fs::path dir = [] {
        fs::path d = fs::temp_directory_path() / ("hf-bench-record-" + std::to_string(::getpid()));
        fs::create_directories(d);
        return d;
    }();
    return dir;
}

PlayerData SampleRecord() {
    PlayerData d;
    d.adid = "4f1c2b9e-8d3a-4c6f-9e21-7a5b3c8d9e0f";
    d.UserName = d.adid.Get();
    d.Password = d.adid.Get();
    d.TipsNum = 17;
    d.UnlockHightestFindItemsLevel = 23;
    return d;
}

void BM_SaveRecord(benchmark::State& state) {
    const PlayerData record = SampleRecord();
    const std::string path = (Folder() / "PlayerData.txt").string();
    std::string error;
    for (auto _ : state) {
        const auto bytes = StateFormats::Serialize(record);
        if (!RecordFile::WriteAtomic(path, bytes, error)) state.SkipWithError(error.c_str());
    }
}

// The main thread's part of one save: a change asks for it, the frame's end serialises the record
// and hands it over. The saver thread writes meanwhile (a newer record replaces one still waiting).
void BM_MainThreadSave(benchmark::State& state) {
    DataManager::Instance().playerData = SampleRecord();
    const std::string path = (Folder() / "GamePlayerData.txt").string();
    eng::Scene scene;
    int owner = 0;
    RecordSaver::Start(&owner, scene, path);
    for (auto _ : state) {
        RecordSaver::Request();
        RecordSaver::Flush();
    }
    RecordSaver::Stop(&owner);  // after the timed loop
    if (RecordSaver::WritesForTests() < 1) state.SkipWithError("nothing was written");
}

void BM_RawWrite(benchmark::State& state) {
    const auto bytes = StateFormats::Serialize(SampleRecord());
    const std::string path = (Folder() / "raw.bin").string();
    std::string error;
    for (auto _ : state)
        if (!RecordFile::WriteInPlace(path, bytes, error)) state.SkipWithError(error.c_str());
}

void BM_LoadRecord(benchmark::State& state) {
    const std::string path = (Folder() / "load.txt").string();
    Tool::UniversalSaveDataByBF(path, SampleRecord());
    for (auto _ : state) {
        auto record = Tool::UniversalLoadDataByBF<PlayerData>(path);
        benchmark::DoNotOptimize(record);
        if (!record) state.SkipWithError("the record did not load");
    }
}

BENCHMARK(BM_SaveRecord)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MainThreadSave)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RawWrite)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadRecord)->Unit(benchmark::kMicrosecond);

// Keeps each run's time per iteration so main can print the ratio.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& r : runs)
            if (r.run_type == Run::RT_Iteration && r.iterations > 0)
                perIteration[r.run_name.function_name] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> perIteration;
};

}  // namespace

int main(int argc, char** argv) {
    Log::SetConsoleEnabled(false);  // every save logs its path
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const auto& t = reporter.perIteration;
    if (t.count("BM_SaveRecord") && t.count("BM_RawWrite") && t.at("BM_RawWrite") > 0)
        std::printf("record save %.1f us, raw write %.1f us, ratio %.2f\n", t.at("BM_SaveRecord"),
                    t.at("BM_RawWrite"), t.at("BM_SaveRecord") / t.at("BM_RawWrite"));
    if (t.count("BM_MainThreadSave"))
        std::printf("one save's cost to the game's main thread %.1f us (target <= 200)\n",
                    t.at("BM_MainThreadSave"));
    std::error_code ec;
    fs::remove_all(Folder(), ec);
    return 0;
}
