#include "game/server/RegisterServer.h"

#include "engine/core/ComponentRegistry.h"

namespace game {

void RegisterServerComponents() {}

}  // namespace game
