#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace eng {

RectTransform& Component::transform() const {
    return owner_->transform();
}

Scene* Component::scene() const {
    return owner_ ? owner_->scene() : nullptr;
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && !destroyed_ && owner_ && owner_->activeInHierarchy();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (destroyed_ || !owner_ || !owner_->activeInHierarchy() || !awoken_) return;
    if (enabled && !live_) {
        live_ = true;
        if (!started_) scene()->QueueStart(this);
        OnEnable();
    } else if (!enabled && live_) {
        live_ = false;
        scene()->StopRoutinesOf(this);
        OnDisable();
    }
}

uint64_t Component::StartRoutine(Routine routine) {
    Scene* s = scene();
    return s ? s->StartRoutine(this, std::move(routine)) : 0;
}

void Component::StopRoutine(uint64_t id) {
    if (Scene* s = scene()) s->StopRoutine(id);
}

void Component::StopAllRoutines() {
    if (Scene* s = scene()) s->StopRoutinesOf(this);
}

}  // namespace eng
