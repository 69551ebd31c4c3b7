#pragma once
#include "engine/core/Component.h"

namespace game {

// Two fingers zoom the picture between minScale and maxScale from the scale it had when the
// gesture began; one finger pans it through the scroll view around it.
class DemoZoom : public eng::Component {
public:
    float minScale = 0.6f, maxScale = 4;
    void Load(const eng::Fields& f) override;

protected:
    void Update() override;

private:
    float startScale_ = 1, startDistance_ = 0;
    bool pinching_ = false;
};

}  // namespace game
