#pragma once
// Turns touches into pointer events: down, up and click on the object that took the press (a click
// only if the release is over the same handler and the pointer did not start a drag), drag begin,
// drag and drag end once it moved past the drag threshold, enter and exit as it crosses objects.
#include <map>
#include <memory>
#include <vector>

#include "engine/input/PointerEvents.h"

namespace eng {

class Scene;

class EventSystem {
public:
    static EventSystem* Current();
    explicit EventSystem(Scene& scene);  // hooks itself into the scene's pointer-event phase
    ~EventSystem();
    EventSystem(const EventSystem&) = delete;
    EventSystem& operator=(const EventSystem&) = delete;

    void AddRaycaster(Raycaster* r);
    void RemoveRaycaster(Raycaster* r);
    // Everything under the point, topmost first.
    void RaycastAll(Vec2 screenPoint, std::vector<RaycastResult>& out) const;

    // Pixels the pointer must move before a press becomes a drag, at 160 dpi (10 by default);
    // effectiveDragThreshold scales it by Screen::dpi().
    float dragThreshold() const { return dragThreshold_; }
    void SetDragThreshold(float px) { dragThreshold_ = px; }
    float effectiveDragThreshold() const;
    // Whether a pointer was over an object in the last processed frame (releases included).
    bool IsPointerOverGameObject() const;
    // Disables pointer processing (input blocked during an advert, say).
    void SetEnabled(bool enabled) { enabled_ = enabled; }

    // One frame of pointer processing from Input's touches.
    void Process();

private:
    struct PointerState;
    void ProcessPress(PointerState& p, bool pressed, bool released);
    void ProcessDrag(PointerState& p);
    void HandleEnterExit(PointerState& p, GameObject* newEnter);
    void Release(PointerState& p, bool click);
    void ProcessScrolls();

    Scene& scene_;
    int hook_ = 0;
    std::vector<Raycaster*> raycasters_;
    std::map<int, std::unique_ptr<PointerState>> pointers_;
    float dragThreshold_ = 10;
    bool enabled_ = true;
    bool over_ = false;
};

}  // namespace eng
