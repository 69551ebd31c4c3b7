#pragma once
#include "engine/core/Component.h"

namespace game {

// Sweeps its radial image's fill from empty to full and back, forever.
class DemoFill : public eng::Component {
protected:
    void Start() override;
};

}  // namespace game
