#include "game/shell/SetCameraAndCanvas.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"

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

// Before the screens' first frame, not at its own Start: a screen laid out in the first frame (the
// tutorial's level, opened by the start-up) must already see the canvas at its final size.
void SetCameraAndCanvas::Awake() {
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
    // Refitted now rather than at the frame's layout, so what lays itself out from them this frame
    // sees their new size.
    const Vec2 screen{static_cast<float>(appliedWidth_), static_cast<float>(appliedHeight_)};
    for (CanvasScaler* scaler : {canvas.get(), popCanvas.get()}) {
        Canvas* c = scaler ? scaler->gameObject()->GetComponent<Canvas>() : nullptr;
        if (c && c->isRootCanvas()) c->FitToScreen(screen);
    }
}

}  // namespace game
