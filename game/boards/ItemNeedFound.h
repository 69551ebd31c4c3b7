#pragma once
// One slot of the strip below the picture: the item's icon, and a tick shown once it is found.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/Image.h"
#include "game/Game.h"

namespace game {

class ItemNeedFound : public Component {
public:
    Handle<Image> imgFound;  // child "imgFound"
    Handle<Image> imgIcon;   // child "imgIcon"

    // Where a found item flies to: the world position of the slot's icon.
    Vec3 iconPos() const;
    // Shows the tick and pulses the slot.
    void OnFound();

protected:
    void Awake() override;
    void Start() override;
};

}  // namespace game
