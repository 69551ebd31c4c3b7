#include "game/store/RegisterStore.h"

#include "engine/core/ComponentRegistry.h"

namespace game {

void RegisterStoreComponents() {}

}  // namespace game
