#include "game/sdk/CashOutData.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "game/sdk/Response.h"

namespace game {

std::string CashOutData::ToJson() const {
    nlohmann::ordered_json j;
    j["country"] = country;
    j["abbr"] = abbr;
    j["amount"] = amount;
    j["gold"] = gold;
    j["days"] = days;
    j["watch"] = watch;
    // A stray byte in a field becomes U+FFFD instead of an exception: a bad field must not stop
    // the call it rides on.
    return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

namespace {
void ReadString(const nlohmann::json& j, const char* key, std::string& out) {
    auto it = j.find(key);
    if (it != j.end() && it->is_string()) out = it->get<std::string>();
}
void ReadNumber(const nlohmann::json& j, const char* key, double& out) {
    auto it = j.find(key);
    if (it != j.end() && it->is_number()) out = it->get<double>();
}
// A whole number outside int's range keeps the default instead of overflowing.
void ReadNumber(const nlohmann::json& j, const char* key, int32_t& out) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_number()) return;
    double v = it->get<double>();
    if (v >= -2147483648.0 && v <= 2147483647.0) out = static_cast<int32_t>(v);
}
}  // namespace

std::optional<Response<CashOutData>> ParseCashOutResponse(const std::string& json) {
    auto j = nlohmann::json::parse(json, nullptr, false);
    if (!j.is_object() || !j.contains("list") || !j["list"].is_array()) {
        eng::Log::Error("ParseCashOutResponse: not {\"list\": [...]}: " + json.substr(0, 200));
        return std::nullopt;
    }
    Response<CashOutData> r;
    for (const auto& e : j["list"]) {
        CashOutData d;
        if (e.is_object()) {
            ReadString(e, "country", d.country);
            ReadString(e, "abbr", d.abbr);
            ReadNumber(e, "amount", d.amount);
            ReadNumber(e, "gold", d.gold);
            ReadNumber(e, "days", d.days);
            ReadNumber(e, "watch", d.watch);
        }
        r.list.push_back(std::move(d));
    }
    return r;
}

}  // namespace game
