#pragma once
// A pointer-event relay: each pointer event on its object goes to the matching handler, when set.
// Clicks pass only while the shared ClickListenerHandle is unset or lets the event through, so one
// predicate can silence the clicks of every listener at once.
#include <cstdint>
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/input/PointerEvents.h"
#include "game/Game.h"

namespace game {

class UGUIEventListener : public Component,
                          public IPointerClickHandler,
                          public IPointerDownHandler,
                          public IPointerEnterHandler,
                          public IPointerExitHandler,
                          public IPointerUpHandler,
                          public IBeginDragHandler,
                          public IDragHandler,
                          public IEndDragHandler {
public:
    using Handler = std::function<void(PointerEventData&)>;

    Handler onClick, onDown, onEnter, onExit, onUp;
    Handler onSelect, onUpdateSelect;  // kept for the layouts that set them; never called
    Handler onStartDrag, onDrag, onEndDrag;
    static inline std::function<bool(PointerEventData&)> ClickListenerHandle;

    // The listener on obj, added when it has none; null for a null obj.
    static UGUIEventListener* Get(GameObject* obj);
    void SetEventNil() { onClick = nullptr; }
    // Runs a waiting routine hosted here (it stops when this component goes).
    uint64_t RunRoutine(Routine routine) { return StartRoutine(std::move(routine)); }
    static void ResetForTests() { ClickListenerHandle = nullptr; }

    void OnPointerClick(PointerEventData& data) override;
    void OnPointerDown(PointerEventData& data) override;
    void OnPointerEnter(PointerEventData& data) override;
    void OnPointerExit(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;
    void OnBeginDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnEndDrag(PointerEventData& data) override;
};

}  // namespace game
