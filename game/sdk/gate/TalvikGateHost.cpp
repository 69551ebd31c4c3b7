/*
 * Forwards its own destruction to the gate, unless the gate is already freed.
 */
#include "game/sdk/gate/TalvikGateHost.h"

#include "game/sdk/gate/TalvikGateDesktop.h"

namespace game {

void TalvikGateHost::OnDestroy() {
    if (auto g = gate.lock()) g->DetachScene();
}

}  // namespace game
