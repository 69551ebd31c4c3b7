#pragma once
// Base of components that keep an object at the design size, centred, on tablets (7 inches and
// more across) instead of stretching it to the screen.
#include "engine/core/Component.h"
#include "game/Game.h"

namespace game {

class IAdaptiveEvent : public Component {
public:
    virtual void Adaptive(GameObject* obj);
    // The screen's diagonal in inches, from its pixel size and dots per inch (0 without a dpi).
    static float ScreenInches();
};

}  // namespace game
