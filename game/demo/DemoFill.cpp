#include "game/demo/DemoFill.h"

#include "engine/tween/UITweens.h"
#include "engine/ui/Image.h"

namespace game {

void DemoFill::Start() {
    auto* image = GetComponent<eng::Image>();
    if (!image) return;
    image->fillAmount = 0.15f;
    eng::Tweens::FillAmount(image, 1.f, 2.f)
        ->SetEase(eng::Ease::InOutSine)
        ->SetLoops(-1, eng::LoopType::Yoyo);
}

}  // namespace game
