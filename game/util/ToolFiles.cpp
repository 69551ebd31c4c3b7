// Tool's file routines for the record files: PlayerData.txt, LevelConfig.txt and TipsLevel.txt.
#include <vector>

#include "engine/core/Log.h"
#include "game/state/LevelConfigMap.h"
#include "game/state/PlayerData.h"
#include "game/state/RecordFile.h"
#include "game/state/StateFormats.h"
#include "game/util/Tool.h"

namespace game {

template <class T>
std::optional<T> Tool::UniversalLoadDataByBF(const std::string& path) {
    RecordFile::ReadResult file = RecordFile::Read(path);
    if (file.status == RecordFile::ReadStatus::Missing) return std::nullopt;
    std::string error = file.error;
    if (file.status == RecordFile::ReadStatus::Ok) {
        T value{};
        if (StateFormats::Deserialize(file.bytes, value, error)) return value;
    }
    // Keep the file to look at later instead of letting the next save overwrite it.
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
bool Tool::UniversalSaveDataByBF(const std::string& path, const T& value) {
    const std::vector<uint8_t> bytes = StateFormats::Serialize(value);
    std::string error;
    if (!RecordFile::WriteAtomic(path, bytes, error)) {
        Log::Error("Tool::UniversalSaveDataByBF: save failed, the old file is kept: " + error);
        return false;
    }
    Log::Info(path);
    return true;
}

// The record files' types; other types have no stored form.
template std::optional<PlayerData> Tool::UniversalLoadDataByBF<PlayerData>(const std::string&);
template std::optional<LevelConfigMap> Tool::UniversalLoadDataByBF<LevelConfigMap>(const std::string&);
template std::optional<std::vector<double>> Tool::UniversalLoadDataByBF<std::vector<double>>(
    const std::string&);
template bool Tool::UniversalSaveDataByBF<PlayerData>(const std::string&, const PlayerData&);
template bool Tool::UniversalSaveDataByBF<LevelConfigMap>(const std::string&, const LevelConfigMap&);
template bool Tool::UniversalSaveDataByBF<std::vector<double>>(const std::string&,
                                                               const std::vector<double>&);

}  // namespace game
