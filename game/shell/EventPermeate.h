#pragma once
// Lets a tap on an overlay reach one object below it: a press, release or click on this object is
// handed on to `target` when `target` lies under the pointer, and swallowed otherwise. The
// tutorial and the hint spotlight aim it at the item they highlight.
#include "engine/core/Component.h"
#include "engine/input/PointerEvents.h"
#include "game/Game.h"

namespace game {

class EventPermeate : public Component,
                      public IPointerDownHandler,
                      public IPointerUpHandler,
                      public IPointerClickHandler {
public:
    Handle<GameObject> target;

    void OnPointerDown(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;
    void OnPointerClick(PointerEventData& data) override;

    void Load(const Fields& f) override;
    void RemapRefs(const CloneMap& map) override;

private:
    void PassEvent(PointerEventData& data, PointerEventKind kind);
};

}  // namespace game
