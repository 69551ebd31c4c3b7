#pragma once
// On waking (before any screen's first frame) sets both canvas scalers' match from the screen's
// aspect: r = width / height, r >= 0.59 matches the height (1), narrower screens match the width
// (0); again whenever the screen's size changes (a resized window). The canvases are refitted at once.
// Prefab fields: "canvas", "popCanvas" (object paths of the two canvases' scalers).
#include "engine/core/Component.h"
#include "engine/ui/CanvasScaler.h"
#include "game/Game.h"

namespace game {

class SetCameraAndCanvas : public Component {
public:
    Handle<CanvasScaler> canvas;
    Handle<CanvasScaler> popCanvas;

    static float MatchFor(int width, int height);

    void Load(const Fields& f) override;
    void RemapRefs(const CloneMap& map) override;

protected:
    void Awake() override;
    void Update() override;

private:
    void Apply();
    int appliedWidth_ = 0, appliedHeight_ = 0;
};

}  // namespace game
