#pragma once
// Lets a press, release or click on an overlay also reach one object below it: the same event goes
// to target when target is under the pointer, and to nothing otherwise (the tutorial's overlay
// passes the tap on its highlighted spot to the real button). Prefab field: "target" (object path).
#include "engine/input/PointerEvents.h"
#include "game/Game.h"

namespace game {

class EventPermeate : public Component,
                      public IPointerDownHandler,
                      public IPointerUpHandler,
                      public IPointerClickHandler,
                      public IPointerPassThrough {
public:
    Handle<GameObject> target;
    const GameObject* PassThroughTarget() const override { return target.get(); }

    void OnPointerDown(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;
    void OnPointerClick(PointerEventData& data) override;

    void Load(const Fields& f) override;
    void RemapRefs(const CloneMap& map) override;

private:
    void Pass(PointerEventData& data, PointerEventKind kind);
};

}  // namespace game
