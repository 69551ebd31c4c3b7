#include "game/demo/DemoZoom.h"

#include <algorithm>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"

namespace game {

void DemoZoom::Load(const eng::Fields& f) {
    minScale = f.Number("minScale", minScale);
    maxScale = f.Number("maxScale", maxScale);
}

void DemoZoom::Update() {
    if (eng::Input::touchCount() != 2) {
        pinching_ = false;
        return;
    }
    eng::Touch a = eng::Input::GetTouch(0), b = eng::Input::GetTouch(1);
    float d = eng::Vec2::Distance(a.position, b.position);
    if (!pinching_) {
        pinching_ = true;
        startScale_ = transform().localScale.x;
        startDistance_ = std::max(d, 1.f);
        return;
    }
    float s = std::clamp(startScale_ * d / startDistance_, minScale, maxScale);
    transform().localScale = {s, s, 1};
}

}  // namespace game
