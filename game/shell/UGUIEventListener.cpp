#include "game/shell/UGUIEventListener.h"

#include "engine/core/GameObject.h"

namespace game {
namespace {

// A copy runs, so a handler may replace or clear itself.
void Call(const UGUIEventListener::Handler& h, PointerEventData& data) {
    if (!h) return;
    auto run = h;
    run(data);
}

}  // namespace

UGUIEventListener* UGUIEventListener::Get(GameObject* obj) {
    if (!obj) return nullptr;
    if (auto* l = obj->GetComponent<UGUIEventListener>()) return l;
    return obj->AddComponent<UGUIEventListener>();
}

void UGUIEventListener::OnPointerClick(PointerEventData& data) {
    if (ClickListenerHandle) {
        auto allow = ClickListenerHandle;
        if (!allow(data)) return;
    }
    Call(onClick, data);
}

void UGUIEventListener::OnPointerDown(PointerEventData& data) {
    Call(onDown, data);
}
void UGUIEventListener::OnPointerEnter(PointerEventData& data) {
    Call(onEnter, data);
}
void UGUIEventListener::OnPointerExit(PointerEventData& data) {
    Call(onExit, data);
}
void UGUIEventListener::OnPointerUp(PointerEventData& data) {
    Call(onUp, data);
}
void UGUIEventListener::OnBeginDrag(PointerEventData& data) {
    Call(onStartDrag, data);
}
void UGUIEventListener::OnDrag(PointerEventData& data) {
    Call(onDrag, data);
}
void UGUIEventListener::OnEndDrag(PointerEventData& data) {
    Call(onEndDrag, data);
}

}  // namespace game
