#include "game/demo/DemoPop.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"

namespace game {

void DemoPop::Start() {
    auto* button = GetComponent<eng::Button>();
    if (!button) return;
    eng::Handle<DemoPop> self(this);
    button->onClick.AddListener([self] {
        if (!self) return;
        eng::GameObject* g = self->gameObject();
        ++self.get()->pops_;
        eng::Tweens::Kill(g, false);
        g->transform().localScale = {1, 1, 1};
        eng::Tweens::Sequence(g)
            ->Append(eng::Tweens::Scale(g, {1.2f, 1.2f, 1}, 0.12f))
            ->Append(eng::Tweens::Scale(g, {1, 1, 1}, 0.25f)->SetEase(eng::Ease::OutBack));
    });
}

}  // namespace game
