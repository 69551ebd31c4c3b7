#include "game/shell/EventPermeate.h"

#include <vector>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/input/EventSystem.h"

namespace game {
namespace {

// Two overlays that target each other would pass one event back and forth for ever.
int& Depth() {
    static int depth = 0;
    return depth;
}

}  // namespace

void EventPermeate::Load(const Fields& f) {
    if (f.Has("target")) target = f.Object("target");
}

void EventPermeate::RemapRefs(const CloneMap& map) {
    target = map.Remap(target);
}

void EventPermeate::OnPointerDown(PointerEventData& data) {
    Pass(data, PointerEventKind::Down);
}
void EventPermeate::OnPointerUp(PointerEventData& data) {
    Pass(data, PointerEventKind::Up);
}
void EventPermeate::OnPointerClick(PointerEventData& data) {
    Pass(data, PointerEventKind::Click);
}

void EventPermeate::Pass(PointerEventData& data, PointerEventKind kind) {
    GameObject* to = target.get();
    EventSystem* events = EventSystem::Current();
    if (!to || to == gameObject() || !events || Depth() > 0) return;
    std::vector<RaycastResult> hits;
    events->RaycastAll(data.position, hits);
    for (const RaycastResult& hit : hits) {
        if (hit.gameObject != to) continue;
        ++Depth();
        ExecuteEvents::Execute(to, data, kind);
        --Depth();
        return;
    }
}

}  // namespace game
