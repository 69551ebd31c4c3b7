#include "game/GameReset.h"

namespace game {

void ResetGame() {
    // Each subsystem adds its singletons' ResetForTests() here.
}

}  // namespace game
