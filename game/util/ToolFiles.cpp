// Tool's file routines for the record files: PlayerData.txt, LevelConfig.txt and TipsLevel.txt.
#include <mutex>
#include <set>
#include <vector>

#include "engine/core/Log.h"
#include "game/state/LevelConfigMap.h"
#include "game/state/PlayerData.h"
#include "game/state/RecordFile.h"
#include "game/state/RecordSaver.h"
#include "game/state/StateFormats.h"
#include "game/util/Tool.h"

namespace game {

namespace {

// Files that could not be read this run. They may be fine (a passing I/O error, a permission
// problem), so no save writes over them: the next start finds them as they were.
std::mutex& KeptLock() {
    static std::mutex m;
    return m;
}
std::set<std::string>& Kept() {
    static std::set<std::string> kept;
    return kept;
}

bool IsKept(const std::string& path) {
    std::lock_guard<std::mutex> lock(KeptLock());
    return Kept().count(path) > 0;
}

void SetKept(const std::string& path, bool kept) {
    std::lock_guard<std::mutex> lock(KeptLock());
    if (kept)
        Kept().insert(path);
    else
        Kept().erase(path);
}

}  // namespace

template <class T>
std::optional<T> Tool::UniversalLoadDataByBF(const std::string& path) {
    RecordSaver::Wait();  // a save handed to the saver thread is read back, not the file before it
    RecordFile::RemoveLeftoverTemps(path);  // loads run at start, before any save
    RecordFile::ReadResult file = RecordFile::Read(path);
    if (file.status == RecordFile::ReadStatus::Failed) {
        SetKept(path, true);
        Log::Error("Tool::UniversalLoadDataByBF: " + path + " could not be read (" + file.error +
                   "); playing on with fresh data, and the file is left as it is");
        return std::nullopt;
    }
    SetKept(path, false);
    if (file.status == RecordFile::ReadStatus::Missing) return std::nullopt;
    std::string error = file.error;
    if (file.status == RecordFile::ReadStatus::Ok) {
        T value{};
        if (StateFormats::Deserialize(file.bytes, value, error)) return value;
    }
    // Bytes that are not a record: keep the file to look at later instead of letting the next save
    // overwrite it.
    Log::Error("Tool::UniversalLoadDataByBF: " + path + " cannot be read: " + error);
    std::string moveError;
    if (auto aside = RecordFile::MoveAside(path, Tool::GetDateTimeNow(), moveError)) {
        Log::Error("Tool::UniversalLoadDataByBF: moved " + path + " aside to " + *aside + "; using defaults");
    } else {
        Log::Error("Tool::UniversalLoadDataByBF: " + moveError);
    }
    return std::nullopt;
}

template <class T>
std::optional<std::vector<uint8_t>> Tool::RecordBytesToSave(const std::string& path, const T& value) {
    if (IsKept(path)) {
        Log::Warning("Tool::UniversalSaveDataByBF: " + path +
                     " is not saved: it could not be read at start, so it is kept as it was");
        return std::nullopt;
    }
    std::vector<uint8_t> bytes = StateFormats::Serialize(value);
    Log::Info(path);
    return bytes;
}

bool Tool::WriteRecordBytes(const std::string& path, std::span<const uint8_t> bytes) {
    std::string error;
    if (!RecordFile::WriteAtomic(path, bytes, error)) {
        Log::Error("Tool::UniversalSaveDataByBF: save failed, the old file is kept: " + error);
        return false;
    }
    if (!error.empty()) Log::Warning("Tool::UniversalSaveDataByBF: " + error);
    return true;
}

template <class T>
bool Tool::UniversalSaveDataByBF(const std::string& path, const T& value) {
    const std::optional<std::vector<uint8_t>> bytes = RecordBytesToSave(path, value);
    return bytes && WriteRecordBytes(path, *bytes);
}

void Tool::ResetForTests() {
    std::lock_guard<std::mutex> lock(KeptLock());
    Kept().clear();
}

// The record files' types; other types have no stored form.
template std::optional<PlayerData> Tool::UniversalLoadDataByBF<PlayerData>(const std::string&);
template std::optional<LevelConfigMap> Tool::UniversalLoadDataByBF<LevelConfigMap>(const std::string&);
template std::optional<std::vector<double>> Tool::UniversalLoadDataByBF<std::vector<double>>(
    const std::string&);
template bool Tool::UniversalSaveDataByBF<PlayerData>(const std::string&, const PlayerData&);
template std::optional<std::vector<uint8_t>> Tool::RecordBytesToSave<PlayerData>(const std::string&,
                                                                                 const PlayerData&);
template bool Tool::UniversalSaveDataByBF<LevelConfigMap>(const std::string&, const LevelConfigMap&);
template bool Tool::UniversalSaveDataByBF<std::vector<double>>(const std::string&,
                                                               const std::vector<double>&);

}  // namespace game
