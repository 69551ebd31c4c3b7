#include "game/levels/PinchZoom.h"

#include <algorithm>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/platform/Screen.h"

namespace game {

void PinchZoom::Load(const Fields& f) {
    MaxScale = f.Number("MaxScale", MaxScale);
    MinScale = f.Number("MinScale", MinScale);
}

void PinchZoom::Start() {
    Screen::SetTargetFrameRate(60);
}

void PinchZoom::Update() {
    const int count = Input::touchCount();
    if (count == 2) {
        const Vec2 a = Input::GetTouch(0).position, b = Input::GetTouch(1).position;
        const float distance = Vec2::Distance(a, b);
        if (_priorInputCount != 2) {
            const Vec3 s = transform().localScale;
            _touchScale = {s.x, s.y};
            _touchLength = distance;
        }
        // Two fingers on one spot give no distance to scale by: keep the scale.
        if (_touchLength > 0) {
            const float s = std::clamp(distance * _touchScale.x / _touchLength, MinScale, MaxScale);
            transform().localScale = {s, s, 1};
        }
    }
    _priorInputCount = count;
}

}  // namespace game
