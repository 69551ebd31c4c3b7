#include "game/sdk/EventValue.h"

#include <cstdio>

namespace game {

const char* EventValueName(EventValue value) {
    switch (value) {
        case EventValue::ENTER:
            return "ENTER";
        case EventValue::PASS:
            return "PASS";
        case EventValue::FAIL:
            return "FAIL";
    }
    // A cast from an out-of-range number: C# prints the number.
    static thread_local char buf[16];
    std::snprintf(buf, sizeof buf, "%d", static_cast<int>(value));
    return buf;
}

}  // namespace game
