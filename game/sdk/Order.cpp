#include "game/sdk/Order.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace game {

std::string Order::ToJson() const {
    nlohmann::ordered_json j;
    j["productId"] = productId;
    j["devOrderCode"] = devOrderCode;
    j["serverName"] = serverName;
    j["user"] = user;
    j["devParams"] = devParams;
    // A stray byte in a field becomes U+FFFD instead of an exception: a bad field must not stop
    // the call it rides on.
    return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

bool Order::FromJson(const std::string& text, Order& out) {
    auto j = nlohmann::json::parse(text, nullptr, false);
    if (!j.is_object()) {
        eng::Log::Error("Order::FromJson: not a JSON object: " + text.substr(0, 200));
        return false;
    }
    auto str = [&](const char* key) {
        auto it = j.find(key);
        return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
    };
    out = Order(str("productId"), str("devOrderCode"), str("serverName"), str("user"), str("devParams"));
    return true;
}

}  // namespace game
