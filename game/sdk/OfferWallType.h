#pragma once
// Sent to the SDK as its number.
#include <cstdint>

namespace game {

enum class OfferWallType : int32_t { Ironsource = 0, Tapjoy = 1 };

}  // namespace game
