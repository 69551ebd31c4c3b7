#include <vector>

#include "engine/core/Log.h"
#include "engine/input/PointerEvents.h"

namespace eng::ExecuteEvents {

namespace {

// Calls the handler of that kind if c implements it; false when it does not.
bool Call(Component* c, PointerEventData& d, PointerEventKind kind, bool deliver) {
    auto run = [&](auto* h, auto method) {
        if (!h) return false;
        if (deliver) (h->*method)(d);
        return true;
    };
    switch (kind) {
        case PointerEventKind::Down:
            return run(dynamic_cast<IPointerDownHandler*>(c), &IPointerDownHandler::OnPointerDown);
        case PointerEventKind::Up:
            return run(dynamic_cast<IPointerUpHandler*>(c), &IPointerUpHandler::OnPointerUp);
        case PointerEventKind::Click:
            return run(dynamic_cast<IPointerClickHandler*>(c), &IPointerClickHandler::OnPointerClick);
        case PointerEventKind::InitializePotentialDrag:
            return run(dynamic_cast<IInitializePotentialDragHandler*>(c),
                       &IInitializePotentialDragHandler::OnInitializePotentialDrag);
        case PointerEventKind::BeginDrag:
            return run(dynamic_cast<IBeginDragHandler*>(c), &IBeginDragHandler::OnBeginDrag);
        case PointerEventKind::Drag:
            return run(dynamic_cast<IDragHandler*>(c), &IDragHandler::OnDrag);
        case PointerEventKind::EndDrag:
            return run(dynamic_cast<IEndDragHandler*>(c), &IEndDragHandler::OnEndDrag);
        case PointerEventKind::Enter:
            return run(dynamic_cast<IPointerEnterHandler*>(c), &IPointerEnterHandler::OnPointerEnter);
        case PointerEventKind::Exit:
            return run(dynamic_cast<IPointerExitHandler*>(c), &IPointerExitHandler::OnPointerExit);
        case PointerEventKind::Scroll:
            return run(dynamic_cast<IScrollHandler*>(c), &IScrollHandler::OnScroll);
    }
    Log::Error("ExecuteEvents: unknown pointer event kind " + std::to_string(static_cast<int>(kind)));
    return false;
}

bool CanHandle(const GameObject* g, PointerEventKind kind) {
    if (!g || g->IsDestroyed()) return false;
    PointerEventData unused;
    for (auto& c : g->components())
        if (!c->IsDestroyed() && c->isActiveAndEnabled() && Call(c.get(), unused, kind, false)) return true;
    return false;
}

}  // namespace

bool Execute(GameObject* target, PointerEventData& data, PointerEventKind kind) {
    if (!target || target->IsDestroyed()) return false;
    // Handles: a handler may destroy its own or another component (or the whole object).
    std::vector<Handle<Component>> list;
    for (auto& c : target->components())
        if (!c->IsDestroyed() && c->isActiveAndEnabled() && Call(c.get(), data, kind, false))
            list.emplace_back(c.get());
    bool handled = false;
    for (auto& h : list) {
        Component* c = h.get();
        if (!c || !c->isActiveAndEnabled()) continue;
        handled = Call(c, data, kind, true) || handled;
    }
    return handled;
}

GameObject* ExecuteHierarchy(GameObject* target, PointerEventData& data, PointerEventKind kind) {
    // The chain is fixed before delivery, as a handler may reparent or destroy objects on it.
    std::vector<Handle<GameObject>> chain;
    for (GameObject* g = target; g && !g->IsDestroyed(); g = g->parent()) chain.emplace_back(g);
    for (auto& h : chain) {
        GameObject* g = h.get();
        if (g && Execute(g, data, kind)) return g;
    }
    return nullptr;
}

GameObject* GetEventHandler(GameObject* target, PointerEventKind kind) {
    for (GameObject* g = target; g && !g->IsDestroyed(); g = g->parent())
        if (CanHandle(g, kind)) return g;
    return nullptr;
}

}  // namespace eng::ExecuteEvents
