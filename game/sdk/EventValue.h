#pragma once
// A level event's outcome; sent to the SDK by name.
#include <cstdint>

namespace game {

enum class EventValue : int32_t { ENTER = 0, PASS = 1, FAIL = 2 };

// "ENTER", "PASS" or "FAIL"; the number as text for a value outside the enumeration.
const char* EventValueName(EventValue value);

}  // namespace game
