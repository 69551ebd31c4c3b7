#include "game/shell/SetCameraAndCanvas.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Screen.h"

namespace game {

float SetCameraAndCanvas::MatchFor(int width, int height) {
    if (height <= 0) return 1.f;
    const float r = static_cast<float>(width) / static_cast<float>(height);
    return r >= 0.59f ? 1.f : 0.f;
}

void SetCameraAndCanvas::Load(const Fields& f) {
    canvas = f.Ref<CanvasScaler>("canvas");
    popCanvas = f.Ref<CanvasScaler>("popCanvas");
}

void SetCameraAndCanvas::RemapRefs(const CloneMap& map) {
    canvas = map.Remap(canvas);
    popCanvas = map.Remap(popCanvas);
}

void SetCameraAndCanvas::Start() {
    Apply();
}

// A resized window is a new screen shape: the rule is applied again for it.
void SetCameraAndCanvas::Update() {
    if (Screen::width() != appliedWidth_ || Screen::height() != appliedHeight_) Apply();
}

void SetCameraAndCanvas::Apply() {
    appliedWidth_ = Screen::width();
    appliedHeight_ = Screen::height();
    const float match = MatchFor(appliedWidth_, appliedHeight_);
    if (canvas)
        canvas->matchWidthOrHeight = match;
    else
        Log::Error("SetCameraAndCanvas on '" + gameObject()->Path() + "': no main canvas scaler");
    if (popCanvas)
        popCanvas->matchWidthOrHeight = match;
    else
        Log::Error("SetCameraAndCanvas on '" + gameObject()->Path() + "': no pop-up canvas scaler");
}

}  // namespace game
