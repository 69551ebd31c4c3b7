#pragma once
// Static helpers shared by the game: the clock, the formats of analytics names, the level
// resources in the build, a widget's centre and the text lookup.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "game/Game.h"

namespace eng {
class RectTransform;
}

namespace game {

struct Tool {
    // Whole seconds since 1970-01-01 00:00:00 UTC (eng::Time::UnixSeconds, so tests can fix it).
    static int64_t GetDateTimeNow();
    // A number as text in its shortest form ("56", "9.5").
    static std::string NumberText(double num);
    // num < 10: "0" + num, else num; numbers in their shortest form ("09.5", "12").
    static std::string NumberFormat(double num);
    // timeStamp seconds after the epoch in local time, "yyyy-MM-dd HH:mm:ss".
    static std::string ConvertLongToDateTime(int64_t timeStamp);
    // The board numbers of "Prefabs/FindItems/UIFindItemsLevel<N>" in the listing order.
    static std::vector<double> GetLocalLevel();
    // World position of rec's centre, whatever its pivot.
    static Vec3 Clear_Pivot_Offset(const RectTransform& rec);
    // Row id of LanguageTable in the record's current language; "" for an unknown id.
    static std::string GetLanguageStr(double id);

    // The file routines of the record files (defined in ToolFiles.cpp). A missing file and one
    // whose bytes are not a record (that one is moved aside) give none; so does a file that could
    // not be read at all (an I/O or permission error), which is then kept as it is: saves of that
    // path fail until it loads.
    template <class T>
    static std::optional<T> UniversalLoadDataByBF(const std::string& path);
    template <class T>
    static bool UniversalSaveDataByBF(const std::string& path, const T& value);
    // A save in two steps, for the saver thread: the bytes to write (none, logged, when path is
    // kept as it was; the path is logged as a save's), then the crash-safe write of them.
    template <class T>
    static std::optional<std::vector<uint8_t>> RecordBytesToSave(const std::string& path, const T& value);
    static bool WriteRecordBytes(const std::string& path, std::span<const uint8_t> bytes);
    static void ResetForTests();  // forgets the files kept from saves
};

}  // namespace game
