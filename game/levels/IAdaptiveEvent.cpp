#include "game/levels/IAdaptiveEvent.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/platform/Screen.h"

namespace game {

float IAdaptiveEvent::ScreenInches() {
    const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    const float dpi = Screen::dpi();
    if (!(dpi > 0)) return 0;
    return std::sqrt(w * w + h * h) / dpi;
}

void IAdaptiveEvent::Adaptive(GameObject* obj) {
    if (!obj || ScreenInches() < 7) return;
    RectTransform& t = obj->transform();
    t.anchorMin = {0.5f, 0.5f};
    t.anchorMax = {0.5f, 0.5f};
    t.pivot = {0.5f, 0.5f};
    t.SetLocalPosition({0, 0, 0});
    t.sizeDelta = {1080, 1920};
}

}  // namespace game
