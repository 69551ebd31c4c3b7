#pragma once
// Sent to the SDK as its number.
#include <cstdint>

namespace game {

enum class CashoutType : int32_t { Gold = 0, Paypal = 1, Amazon = 2 };

}  // namespace game
