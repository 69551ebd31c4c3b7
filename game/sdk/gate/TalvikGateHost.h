#pragma once
// Sits on the gate's root canvas: when the scene is cleared the gate lets go of it.
#include <memory>

#include "engine/core/Component.h"
#include "game/Game.h"

namespace game {

class TalvikGateDesktop;

class TalvikGateHost : public eng::Component {
public:
    std::weak_ptr<TalvikGateDesktop> gate;

protected:
    void OnDestroy() override;
};

}  // namespace game
