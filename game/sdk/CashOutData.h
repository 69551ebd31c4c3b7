#pragma once
// One cash-out offer; handed over and read as JSON in field order.
#include <cstdint>
#include <string>

namespace game {

struct CashOutData {
    std::string country;
    std::string abbr;
    double amount = 0;
    int32_t gold = 0;
    int32_t days = 0;
    int32_t watch = 0;

    std::string ToJson() const;
    bool operator==(const CashOutData&) const = default;
};

}  // namespace game
