#pragma once
// Pointer events and the interfaces a component implements to receive them. An event goes to the
// topmost raycast target under the pointer, then up its parents to the first object that has a
// component handling that kind.
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace eng {

struct RaycastResult {
    GameObject* gameObject = nullptr;
    Vec3 worldPosition;  // the hit point, screen pixels y up
    int depth = 0;       // drawing order: larger is nearer the top
    bool valid() const { return gameObject != nullptr; }
};

struct PointerEventData {
    int pointerId = 0;      // the finger, or 0 for the mouse
    Vec2 position;          // screen pixels, y up
    Vec2 delta;             // since the last event
    Vec2 pressPosition;     // where the press began
    float scrollDelta = 0;  // mouse wheel, lines
    bool dragging = false;
    bool eligibleForClick = false;
    int clickCount = 0;
    bool used = false;  // a handler may mark it used
    GameObject* pointerEnter = nullptr;
    GameObject* pointerPress = nullptr;  // the object that took the press
    GameObject* rawPointerPress = nullptr;
    GameObject* pointerDrag = nullptr;  // the object that takes the drag
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    std::vector<GameObject*> hovered;
    void Use() { used = true; }
};

enum class PointerEventKind {
    Down,
    Up,
    Click,
    InitializePotentialDrag,
    BeginDrag,
    Drag,
    EndDrag,
    Enter,
    Exit,
    Scroll
};

struct IPointerDownHandler {
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData&) = 0;
};
struct IPointerUpHandler {
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData&) = 0;
};
struct IPointerClickHandler {
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData&) = 0;
};
struct IInitializePotentialDragHandler {
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData&) = 0;
};
struct IBeginDragHandler {
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData&) = 0;
};
struct IDragHandler {
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData&) = 0;
};
struct IEndDragHandler {
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData&) = 0;
};
struct IPointerEnterHandler {
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData&) = 0;
};
struct IPointerExitHandler {
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData&) = 0;
};
struct IScrollHandler {
    virtual ~IScrollHandler() = default;
    virtual void OnScroll(PointerEventData&) = 0;
};

// An overlay that hands the pointer's events on to one object below it when that object is under
// the pointer too (a tutorial's spotlight): a tap on the overlay there is a tap on that object.
struct IPointerPassThrough {
    virtual ~IPointerPassThrough() = default;
    virtual const GameObject* PassThroughTarget() const = 0;
};

namespace ExecuteEvents {
// Delivers to the handlers of that kind on target itself; true if any handled it.
bool Execute(GameObject* target, PointerEventData& data, PointerEventKind kind);
// From target up its parents to the first that handles the kind; returns that object or null.
GameObject* ExecuteHierarchy(GameObject* target, PointerEventData& data, PointerEventKind kind);
// The first object from target upwards that has a handler of the kind, without delivering.
GameObject* GetEventHandler(GameObject* target, PointerEventKind kind);
}  // namespace ExecuteEvents

// Something that can list what lies under a screen point (the UI's graphic raycaster).
class Raycaster {
public:
    virtual ~Raycaster() = default;
    // Appends hits under the point; the event system sorts all hits by depth, topmost first.
    virtual void Raycast(Vec2 screenPoint, std::vector<RaycastResult>& out) = 0;
    // Raycasters of higher priority (the pop-up canvas) come first regardless of depth.
    virtual int sortOrder() const { return 0; }
};

}  // namespace eng
