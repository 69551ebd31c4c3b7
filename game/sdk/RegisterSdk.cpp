#include "game/sdk/RegisterSdk.h"

#include "engine/core/ComponentRegistry.h"
#include "game/sdk/gate/TalvikGateHost.h"

namespace game {

void RegisterSdkComponents() {
    eng::ComponentRegistry::Register<TalvikGateHost>("TalvikGateHost");
}

}  // namespace game
