#include "engine/ui/CanvasGroup.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"

namespace eng {

namespace {
// Visits the enabled groups from the object up, stopping after one that ignores its parents.
template <class Fn>
void ForGroups(const GameObject& object, Fn fn) {
    for (const GameObject* g = &object; g; g = g->parent()) {
        auto* cg = g->GetComponent<CanvasGroup>();
        if (!cg || !cg->enabled()) continue;
        fn(*cg);
        if (cg->ignoreParentGroups) return;
    }
}
}  // namespace

float CanvasGroup::GroupAlpha(const GameObject& object) {
    float a = 1;
    ForGroups(object, [&](const CanvasGroup& g) { a *= g.alpha; });
    return a;
}

bool CanvasGroup::GroupsAllowInteraction(const GameObject& object) {
    bool ok = true;
    ForGroups(object, [&](const CanvasGroup& g) { ok = ok && g.interactable; });
    return ok;
}

bool CanvasGroup::GroupsBlockRaycasts(const GameObject& object) {
    bool ok = true;
    ForGroups(object, [&](const CanvasGroup& g) { ok = ok && g.blocksRaycasts; });
    return ok;
}

void CanvasGroup::Load(const Fields& f) {
    alpha = std::clamp(f.Number("alpha", alpha), 0.f, 1.f);
    interactable = f.Bool("interactable", interactable);
    blocksRaycasts = f.Bool("blocksRaycasts", blocksRaycasts);
    ignoreParentGroups = f.Bool("ignoreParentGroups", ignoreParentGroups);
}

}  // namespace eng
