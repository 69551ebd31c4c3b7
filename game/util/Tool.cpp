#include "game/util/Tool.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <mutex>
#include <set>
#include <system_error>

#include "engine/core/FloatChars.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Time.h"
#include "engine/platform/ContentPacks.h"
#include "engine/resources/Resources.h"
#include "game/state/DataManager.h"
#include "game/tables/LanguageTable.h"

namespace game {

namespace {

// A double as the invariant culture writes it by default: the shortest text that reads back
// the same value, plain digits unless the exponent is below -4 or 15 and above ("1E+15").
std::string DoubleToText(double num) {
    if (std::isnan(num)) return "NaN";
    if (std::isinf(num)) return num > 0 ? "Infinity" : "-Infinity";
    char buf[64];
    double magnitude = std::fabs(num);
    bool scientific = magnitude != 0 && (magnitude >= 1e15 || magnitude < 1e-4);
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, num,
                                   scientific ? std::chars_format::scientific : std::chars_format::fixed);
    if (ec != std::errc()) return "0";  // cannot happen with 64 bytes
    std::string text(buf, end);
    if (!scientific) return text;
    // "1.5e+20" -> "1.5E+20", "1e-07" -> "1E-07": an upper-case E and at least two exponent digits.
    size_t e = text.find('e');
    std::string mantissa = text.substr(0, e);
    char sign = text[e + 1];
    std::string digits = text.substr(e + 2);
    if (digits.size() < 2) digits.insert(0, 2 - digits.size(), '0');
    return mantissa + "E" + sign + digits;
}

}  // namespace

int64_t Tool::GetDateTimeNow() {
    return Time::UnixSeconds();
}

std::string Tool::NumberText(double num) {
    return DoubleToText(num);
}

std::string Tool::NumberFormat(double num) {
    std::string text = DoubleToText(num);
    return num < 10 ? "0" + text : text;
}

std::string Tool::ConvertLongToDateTime(int64_t timeStamp) {
    // Year 1 to 9999 is the range a date can be written in with four digits.
    constexpr int64_t kMin = -62135596800;  // 0001-01-01 00:00:00 UTC
    constexpr int64_t kMax = 253402300799;  // 9999-12-31 23:59:59 UTC
    if (timeStamp < kMin || timeStamp > kMax) {
        Log::Error("Tool::ConvertLongToDateTime: time stamp " + std::to_string(timeStamp) +
                   " is out of range");
        return "";
    }
    tzset();  // picks up a changed TZ
    std::time_t t = static_cast<std::time_t>(timeStamp);
    std::tm local{};
    if (!localtime_r(&t, &local)) {
        Log::Error("Tool::ConvertLongToDateTime: no local time for " + std::to_string(timeStamp));
        return "";
    }
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    return buf;
}

std::vector<double> Tool::GetLocalLevel() {
    static constexpr std::string_view kPrefix = "UIFindItemsLevel";
    std::vector<double> levels;
    // In the browser the boards of later levels are still on their way: they count all the same.
    std::vector<std::string> names = Resources::List("Prefabs/FindItems");
    std::vector<std::string> coming = eng::ContentPacks::ComingIn("Prefabs/FindItems");
    if (!coming.empty()) {
        names.insert(names.end(), coming.begin(), coming.end());
        std::sort(names.begin(), names.end());
        names.erase(std::unique(names.begin(), names.end()), names.end());
    }
    for (std::string name : names) {
        std::string original = name;
        for (size_t at = name.find(kPrefix); at != std::string::npos; at = name.find(kPrefix))
            name.erase(at, kPrefix.size());
        double value = 0;
        auto [end, ec] = eng::FromChars(name.data(), name.data() + name.size(), value);
        if (name.empty() || ec != std::errc() || end != name.data() + name.size() || !std::isfinite(value)) {
            Log::Error("Tool::GetLocalLevel: 'Prefabs/FindItems/" + original +
                       "' has no board number in its name; skipped");
            continue;
        }
        levels.push_back(value);
    }
    return levels;
}

Vec3 Tool::Clear_Pivot_Offset(const RectTransform& rec) {
    Vec3 local = rec.localPosition();
    Vec2 size = rec.size();
    Vec2 centre{local.x + (0.5f - rec.pivot.x) * size.x, local.y + (0.5f - rec.pivot.y) * size.y};
    const RectTransform* parent = rec.parent();
    if (!parent) return {centre.x, centre.y, local.z};  // a root: its parent space is world space
    Vec2 world = parent->TransformPoint(centre);
    return {world.x, world.y, parent->position().z + local.z};
}

std::string Tool::GetLanguageStr(double id) {
    const auto& table = LanguageTable::list();
    auto it = table.find(id);
    if (it != table.end()) return it->second.ForLanguage(DataManager::Instance().playerData.curLanguage);
    // Screens look texts up on every refresh: one line per missing id is enough.
    static std::mutex mutex;
    static std::set<double> logged;
    std::lock_guard lock(mutex);
    if (logged.insert(id).second)
        Log::Error("Tool::GetLanguageStr: the language table has no row " + DoubleToText(id));
    return "";
}

}  // namespace game
