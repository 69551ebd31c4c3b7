#pragma once
// The hint spotlight: darkens the screen but for a circle that closes onto the item the hint
// reveals. A tap on the item goes through to it (and the board hides this screen); any other tap
// is swallowed. Created on first use, kept by the board and shown again for every hint.
#include "engine/ui/Image.h"
#include "game/Game.h"
#include "game/levels/Guide.h"
#include "game/shell/UIBase.h"

namespace game {

class UILevelTips : public UIBase {
public:
    Handle<Image> imgMask;  // "imgMask": the overlay with the spotlight material
    Handle<Guide> guide;    // the Guide on imgMask

    static constexpr float kOpenRadius = 1500;
    static constexpr float kCloseSeconds = 0.5f;
    static constexpr float kSettleSeconds = 0.1f;
    static constexpr float kRadiusPerScale = 80;

    // Closes the circle onto target.
    void SetTarget(Image* target);

    void OnCreateUI() override;

protected:
    void OnEnable() override;  // opens the circle wide; no open transition
};

}  // namespace game
