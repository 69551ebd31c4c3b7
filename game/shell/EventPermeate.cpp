#include "game/shell/EventPermeate.h"

#include <vector>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/input/EventSystem.h"

namespace game {

void EventPermeate::Load(const Fields& f) {
    if (f.Has("target")) target = f.Object("target");
}

void EventPermeate::RemapRefs(const CloneMap& map) {
    target = map.Remap(target);
}

void EventPermeate::OnPointerDown(PointerEventData& data) {
    PassEvent(data, PointerEventKind::Down);
}

void EventPermeate::OnPointerUp(PointerEventData& data) {
    PassEvent(data, PointerEventKind::Up);
}

void EventPermeate::OnPointerClick(PointerEventData& data) {
    PassEvent(data, PointerEventKind::Click);
}

void EventPermeate::PassEvent(PointerEventData& data, PointerEventKind kind) {
    EventSystem* events = EventSystem::Current();
    if (!target || !events || !target->activeInHierarchy()) return;
    std::vector<RaycastResult> hits;
    events->RaycastAll(data.position, hits);
    for (const RaycastResult& hit : hits) {
        if (hit.gameObject != target.get()) continue;
        ExecuteEvents::Execute(target.get(), data, kind);
        return;
    }
}

}  // namespace game
