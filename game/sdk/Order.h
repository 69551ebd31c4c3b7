#pragma once
// A purchase request; handed over as JSON in field order.
#include <string>

namespace game {

struct Order {
    Order() = default;
    Order(std::string productId, std::string devOrderCode, std::string serverName, std::string user,
          std::string devParams)
        : productId(std::move(productId)),
          devOrderCode(std::move(devOrderCode)),
          serverName(std::move(serverName)),
          user(std::move(user)),
          devParams(std::move(devParams)) {}

    std::string productId;
    std::string devOrderCode;
    std::string serverName;
    std::string user;
    std::string devParams;

    std::string ToJson() const;
    // Reads the JSON that ToJson writes; false (logged) when it is not an object.
    static bool FromJson(const std::string& text, Order& out);
};

}  // namespace game
