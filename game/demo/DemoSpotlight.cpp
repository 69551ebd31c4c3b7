#include "game/demo/DemoSpotlight.h"

#include "engine/core/GameObject.h"
#include "engine/tween/UITweens.h"
#include "engine/ui/Image.h"

namespace game {

void DemoSpotlight::Load(const eng::Fields& f) {
    target = f.Object("target");
    from = f.Number("from", from);
    to = f.Number("to", to);
    duration = f.Number("duration", duration);
}

void DemoSpotlight::RemapRefs(const eng::CloneMap& map) {
    target = map.Remap(target);
}

void DemoSpotlight::Start() {
    auto* image = GetComponent<eng::Image>();
    if (!image || !image->material) return;
    image->material->SetFloat("_Silder", from);
    eng::Tweens::Float(gameObject(), image->material, "_Silder", to, duration)->SetEase(eng::Ease::OutCubic);
}

void DemoSpotlight::Update() {
    // The hole follows the target (it pops and the layout may move it).
    auto* image = GetComponent<eng::Image>();
    if (!image || !image->material || !target) return;
    eng::Vec2 c = target->transform().WorldRect().center();
    image->material->SetVector("_Center", {c.x, c.y, 0, 0});
}

}  // namespace game
