#pragma once
// Two-finger zoom of its own object: the scale follows the finger distance from the start of the
// gesture, within MinScale..MaxScale. It only scales; it does not move the object.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "game/Game.h"

namespace game {

class PinchZoom : public Component {
public:
    float MaxScale = 6;
    float MinScale = 1;

    void Load(const Fields& f) override;

protected:
    void Start() override;
    void Update() override;

private:
    Vec2 _touchScale;
    float _touchLength = 0;
    int32_t _priorInputCount = 0;
};

}  // namespace game
