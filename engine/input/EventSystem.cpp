#include "engine/input/EventSystem.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/Screen.h"

namespace eng {

namespace {
EventSystem* current = nullptr;
constexpr double kMultiClickSeconds = 0.3;
constexpr float kReferenceDpi = 160;
using Kind = PointerEventKind;
}  // namespace

// The event data plus handles to every object it names: the data's raw pointers are refreshed
// from the handles before each delivery, so a handler never sees an object destroyed earlier.
struct EventSystem::PointerState {
    PointerEventData data;
    Handle<GameObject> enter, press, rawPress, drag, current, pressHit, lastPress;
    std::vector<Handle<GameObject>> hovered;
    double lastPressTime = -1;
    bool down = false;

    void Sync() {
        std::erase_if(hovered, [](const Handle<GameObject>& h) { return !h; });
        data.pointerEnter = enter.get();
        data.pointerPress = press.get();
        data.rawPointerPress = rawPress.get();
        data.pointerDrag = drag.get();
        data.pointerCurrentRaycast.gameObject = current.get();
        data.pointerPressRaycast.gameObject = pressHit.get();
        data.hovered.clear();
        for (auto& h : hovered) data.hovered.push_back(h.get());
    }
    bool Send(const Handle<GameObject>& target, Kind kind) {
        if (!target) return false;
        Sync();
        return ExecuteEvents::Execute(target.get(), data, kind);
    }
};

EventSystem* EventSystem::Current() {
    return current;
}

EventSystem::EventSystem(Scene& scene) : scene_(scene) {
    hook_ = scene_.AddPhaseHook(FramePhase::PointerEvents, [this] { Process(); });
    current = this;
}

EventSystem::~EventSystem() {
    scene_.RemovePhaseHook(hook_);
    if (current == this) current = nullptr;
}

void EventSystem::AddRaycaster(Raycaster* r) {
    if (!r) {
        Log::Error("EventSystem::AddRaycaster: null raycaster");
        return;
    }
    if (std::find(raycasters_.begin(), raycasters_.end(), r) == raycasters_.end()) raycasters_.push_back(r);
}

void EventSystem::RemoveRaycaster(Raycaster* r) {
    std::erase(raycasters_, r);
}

void EventSystem::RaycastAll(Vec2 screenPoint, std::vector<RaycastResult>& out) const {
    out.clear();
    std::vector<std::pair<int, RaycastResult>> hits;
    std::vector<RaycastResult> tmp;
    auto casters = raycasters_;  // a raycaster may add or remove raycasters
    for (Raycaster* r : casters) {
        tmp.clear();
        r->Raycast(screenPoint, tmp);
        int order = r->sortOrder();
        for (auto& h : tmp)
            if (h.gameObject && !h.gameObject->IsDestroyed()) hits.emplace_back(order, h);
    }
    std::stable_sort(hits.begin(), hits.end(), [](const auto& a, const auto& b) {
        if (a.first != b.first) return a.first > b.first;
        return a.second.depth > b.second.depth;
    });
    for (auto& h : hits) out.push_back(h.second);
}

float EventSystem::effectiveDragThreshold() const {
    float dpi = Screen::dpi();
    return dragThreshold_ * (dpi > 0 ? dpi / kReferenceDpi : 1.f);
}

bool EventSystem::IsPointerOverGameObject() const {
    return over_;
}

void EventSystem::Process() {
    over_ = false;
    if (!enabled_) {
        // Let go of whatever is held, so nothing stays pressed while input is blocked.
        for (auto& [id, p] : pointers_) Release(*p, false);
        pointers_.clear();
        return;
    }
    const std::vector<Touch> touches = Input::touches();  // a copy: handlers may inject input
    std::vector<int> seen, finished;
    std::vector<RaycastResult> hits;
    for (const Touch& t : touches) {
        if (t.synthetic) continue;
        auto& slot = pointers_[t.fingerId];
        bool isNew = !slot;
        bool released = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
        // A press and release inside one frame still makes a tap.
        bool pressed = t.phase == TouchPhase::Began || (isNew && released);
        if (isNew) {
            slot = std::make_unique<PointerState>();
            slot->data.pointerId = t.fingerId;
            slot->data.position = t.position;
        }
        PointerState& p = *slot;
        seen.push_back(t.fingerId);
        p.data.delta = t.position - p.data.position;
        p.data.position = t.position;
        RaycastAll(t.position, hits);
        RaycastResult top = hits.empty() ? RaycastResult{} : hits.front();
        p.data.pointerCurrentRaycast = top;
        p.current = top.gameObject;
        if (top.valid()) over_ = true;

        ProcessPress(p, pressed, released);
        if (released) {
            finished.push_back(t.fingerId);
        } else {
            // A hit destroyed by its own handler this frame leaves the hover as it is until next frame.
            if (p.current || !top.valid()) HandleEnterExit(p, p.current.get());
            ProcessDrag(p);
        }
        p.Sync();
    }
    // Pointers that vanished without an end (input reset): let go without a click.
    for (auto& [id, p] : pointers_)
        if (std::find(seen.begin(), seen.end(), id) == seen.end()) {
            Release(*p, false);
            finished.push_back(id);
        }
    for (int id : finished) pointers_.erase(id);
    ProcessScrolls();
}

void EventSystem::ProcessPress(PointerState& p, bool pressed, bool released) {
    PointerEventData& d = p.data;
    if (pressed) {
        if (p.down) Release(p, false);  // a press we never saw end
        d.eligibleForClick = true;
        d.delta = {0, 0};
        d.dragging = false;
        d.used = false;
        d.pressPosition = d.position;
        d.pointerPressRaycast = d.pointerCurrentRaycast;
        p.pressHit = p.current;
        HandleEnterExit(p, p.current.get());

        p.Sync();
        GameObject* downHandler = ExecuteEvents::ExecuteHierarchy(p.current.get(), d, Kind::Down);
        // A handler that destroyed itself keeps the press: nothing more goes to it.
        Handle<GameObject> newPress(
            downHandler ? downHandler : ExecuteEvents::GetEventHandler(p.current.get(), Kind::Click));
        double now = Time::time();
        if (newPress && newPress == p.lastPress && now - p.lastPressTime < kMultiClickSeconds)
            ++d.clickCount;
        else
            d.clickCount = 1;
        p.lastPress = newPress;
        p.lastPressTime = now;
        p.press = newPress;
        p.rawPress = p.current;
        p.down = true;
        p.drag = ExecuteEvents::GetEventHandler(p.current.get(), Kind::Drag);
        p.Send(p.drag, Kind::InitializePotentialDrag);
    }
    if (released) Release(p, true);
}

void EventSystem::Release(PointerState& p, bool click) {
    PointerEventData& d = p.data;
    if (p.down) {
        p.Send(p.press, Kind::Up);
        if (click && p.press && d.eligibleForClick &&
            ExecuteEvents::GetEventHandler(p.current.get(), Kind::Click) == p.press.get())
            p.Send(p.press, Kind::Click);
        d.eligibleForClick = false;
        p.press.reset();
        p.rawPress.reset();
        if (d.dragging) p.Send(p.drag, Kind::EndDrag);
        d.dragging = false;
        p.drag.reset();
        p.down = false;
    }
    HandleEnterExit(p, nullptr);  // a lifted finger hovers nothing
}

void EventSystem::ProcessDrag(PointerState& p) {
    PointerEventData& d = p.data;
    if (!p.down || !p.drag || d.delta == Vec2{0, 0}) return;
    if (!d.dragging && Vec2::Distance(d.pressPosition, d.position) > effectiveDragThreshold()) {
        d.dragging = true;
        d.eligibleForClick = false;
        p.Send(p.drag, Kind::BeginDrag);
    }
    if (!d.dragging) return;
    // The press belongs to another object (a button inside a scroll view): it is let go now.
    if (p.press && p.press.get() != p.drag.get()) {
        p.Send(p.press, Kind::Up);
        p.press.reset();
        p.rawPress.reset();
    }
    p.Send(p.drag, Kind::Drag);
}

void EventSystem::HandleEnterExit(PointerState& p, GameObject* newEnter) {
    p.Sync();  // drops hovered objects that died
    // When the entered object died, its deepest live ancestor still hovered stands in for it.
    GameObject* old = p.enter ? p.enter.get() : (p.hovered.empty() ? nullptr : p.hovered.back().get());
    if (!newEnter || !old) {
        auto hovered = p.hovered;
        for (auto it = hovered.rbegin(); it != hovered.rend(); ++it) p.Send(*it, Kind::Exit);
        p.hovered.clear();
        if (!newEnter) {
            p.enter.reset();
            return;
        }
        old = nullptr;
    }
    if (old == newEnter) {
        p.enter = Handle<GameObject>(newEnter);
        return;
    }
    Handle<GameObject> target(newEnter);
    // The nearest object that both chains share stays entered.
    GameObject* common = nullptr;
    for (GameObject* g = old; g && !common; g = g->parent())
        if (newEnter == g || newEnter->IsChildOf(g)) common = g;
    std::vector<Handle<GameObject>> exits, enters;
    for (GameObject* g = old; g && g != common; g = g->parent()) exits.emplace_back(g);
    for (GameObject* g = newEnter; g && g != common; g = g->parent()) enters.emplace_back(g);
    for (auto& h : exits) {
        p.Send(h, Kind::Exit);
        std::erase(p.hovered, h);
    }
    p.enter = target;
    // Down the new chain: parents hear the pointer come in before their children.
    for (auto it = enters.rbegin(); it != enters.rend(); ++it) {
        if (!*it) continue;
        p.hovered.push_back(*it);
        p.Send(*it, Kind::Enter);
    }
}

void EventSystem::ProcessScrolls() {
    std::vector<RaycastResult> hits;
    const std::vector<Input::ScrollEvent> scrolls = Input::scrollEvents();  // a handler may inject more
    for (const Input::ScrollEvent& s : scrolls) {
        RaycastAll(s.position, hits);
        if (hits.empty()) continue;
        over_ = true;
        PointerEventData d;
        d.position = s.position;
        d.scrollDelta = s.lines;
        d.pointerCurrentRaycast = hits.front();
        Handle<GameObject> target(hits.front().gameObject);
        ExecuteEvents::ExecuteHierarchy(target.get(), d, Kind::Scroll);
    }
}

}  // namespace eng
