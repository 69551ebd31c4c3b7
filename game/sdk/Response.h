#pragma once
// Reads a JSON array sent by the SDK: the text is wrapped as {"list": ...}.
#include <optional>
#include <string>
#include <vector>

#include "game/sdk/CashOutData.h"

namespace game {

template <class T>
struct Response {
    std::vector<T> list;
};

// The offers of {"list": [...]}; members missing or mistyped keep their defaults, as the engine's
// JSON reader does. Nullopt (logged) when the text is not such an object.
std::optional<Response<CashOutData>> ParseCashOutResponse(const std::string& json);

}  // namespace game
