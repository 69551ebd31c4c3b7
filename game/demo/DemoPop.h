#pragma once
#include "engine/core/Component.h"

namespace game {

// Pops its button when clicked: up to 1.2 and back, as a reward feels.
class DemoPop : public eng::Component {
public:
    int pops() const { return pops_; }

protected:
    void Start() override;

private:
    int pops_ = 0;
};

}  // namespace game
