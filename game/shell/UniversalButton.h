#pragma once
// A button that clicks audibly: every click plays the button sound, besides what screens add.
#include "engine/ui/Button.h"
#include "game/Game.h"

namespace game {

class UniversalButton : public Button {
protected:
    void Awake() override;
};

}  // namespace game
