#pragma once
// Keeps a screen's top controls clear of the banner advert at the top of the screen (players without
// VIP, once the HUD has put it up): the object moves down by "space" design pixels, or, with "inset",
// only its top edge does (for a stretched area below a bar). Checked each time it is shown.
#include "engine/core/Component.h"
#include "game/Game.h"

namespace game {

class BannerSpace : public Component {
public:
    float space = 142;
    bool inset = false;

    void Load(const Fields& f) override;

protected:
    void OnEnable() override;

private:
    float applied_ = 0;
};

}  // namespace game
