#include "game/server/RegisterServer.h"

#include "engine/core/ComponentRegistry.h"
#include "game/server/KorvFW.h"

namespace game {

void RegisterServerComponents() {
    ComponentRegistry::Register<TalvikFW::KorvFW>("KorvFW");
}

}  // namespace game
