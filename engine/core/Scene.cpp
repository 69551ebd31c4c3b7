#include "engine/core/Scene.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace eng {

namespace {
Scene* current = nullptr;
}

Scene::Scene() {
    if (!current) current = this;
}

Scene::~Scene() {
    Clear();
    // Last made, first gone; each out of the list before it goes, as it may still reach the scene.
    while (!services_.empty()) {
        std::unique_ptr<SceneService> last = std::move(services_.back().second);
        services_.pop_back();
        last.reset();
    }
    if (current == this) current = nullptr;
}

Scene* Scene::Current() {
    return current;
}
void Scene::MakeCurrent() {
    current = this;
}

GameObject* Scene::CreateObject(std::string name, GameObject* parent) {
    std::unique_ptr<GameObject> go(new GameObject(this, std::move(name)));
    GameObject* raw = go.get();
    if (parent) {
        raw->parent_ = parent;
        parent->children_.push_back(std::move(go));
    } else {
        roots_.push_back(std::move(go));
    }
    raw->RefreshActive();
    return raw;
}

GameObject* Scene::GetRoot(int i) const {
    return i >= 0 && i < rootCount() ? roots_[static_cast<size_t>(i)].get() : nullptr;
}

void Scene::Walk(const std::function<bool(GameObject&)>& visit) const {
    std::vector<GameObject*> stack;
    for (auto it = roots_.rbegin(); it != roots_.rend(); ++it) stack.push_back(it->get());
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        if (g->IsDestroyed() || !visit(*g)) continue;
        for (auto it = g->children_.rbegin(); it != g->children_.rend(); ++it) stack.push_back(it->get());
    }
}

GameObject* Scene::FindByPathSuffix(std::string_view path, bool activeOnly) const {
    // Match segment by segment from the end, so "#N" segments can stand for child indices.
    std::vector<std::string_view> segs;
    for (size_t start = 0; start <= path.size();) {
        size_t slash = path.find('/', start);
        if (slash == std::string_view::npos) slash = path.size();
        if (slash > start) segs.push_back(path.substr(start, slash - start));
        start = slash + 1;
    }
    if (segs.empty()) return nullptr;
    GameObject* found = nullptr;
    Walk([&](GameObject& g) {
        if (found) return false;
        if (activeOnly && !g.activeInHierarchy()) return false;
        const GameObject* node = &g;
        for (size_t i = segs.size(); i-- > 0;) {
            if (!node) return true;
            std::string_view s = segs[i];
            bool ok;
            if (s.size() > 1 && s[0] == '#') {
                ok = node->parent() && std::to_string(node->GetSiblingIndex()) == s.substr(1);
            } else {
                ok = node->name() == s;
            }
            if (!ok) return true;
            node = node->parent();
        }
        found = &g;
        return false;
    });
    return found;
}

int Scene::AddPhaseHook(FramePhase phase, PhaseHook hook) {
    hooks_.push_back({nextHookId_, phase, std::move(hook)});
    return nextHookId_++;
}

void Scene::RemovePhaseHook(int id) {
    std::erase_if(hooks_, [id](const Hook& h) { return h.id == id; });
}

void Scene::RunPhase(FramePhase phase) {
    // Copy: a hook may add or remove hooks.
    std::vector<PhaseHook> fns;
    for (auto& h : hooks_)
        if (h.phase == phase) fns.push_back(h.fn);
    for (auto& f : fns) f();
}

void Scene::Frame() {
    Time::BeginFrame();
    RunPhase(FramePhase::Input);
    RunPhase(FramePhase::PointerEvents);
    RunStarts();
    RunUpdates();
    RunRoutines();
    RunPhase(FramePhase::Tweens);
    RunPhase(FramePhase::Layout);
    RunPhase(FramePhase::Draw);
    RunPhase(FramePhase::EndOfFrame);
    FreeDestroyed();
}

void Scene::RunStarts() {
    // Start may create components that need a Start of their own before their first Update.
    while (!pendingStart_.empty()) {
        auto batch = std::move(pendingStart_);
        pendingStart_.clear();
        for (auto& h : batch) {
            Component* c = h.get();
            if (!c || c->started_ || !c->live_) continue;
            c->started_ = true;
            c->Start();
        }
    }
}

void Scene::RunUpdates() {
    updateScratch_.clear();
    Walk([this](GameObject& g) {
        if (!g.activeInHierarchy()) return false;
        for (auto& c : g.components_)
            if (c->live_ && c->started_) updateScratch_.push_back(c.get());
        return true;
    });
    // Objects destroyed this frame stay allocated until FreeDestroyed, so the pointers hold.
    for (Component* c : updateScratch_)
        if (!c->IsDestroyed() && c->live_) c->Update();
}

uint64_t Scene::StartRoutine(Component* host, Routine routine) {
    if (!routine.valid()) return 0;
    if (!host || !host->isActiveAndEnabled()) {
        Log::Error("StartRoutine: the host component is inactive; the routine does not run");
        return 0;
    }
    uint64_t id = nextRoutineId_++;
    auto h = routine.release();
    routines_.push_back({id, Handle<Component>(host), h});
    // Run to the first wait now, as a plain call would.
    if (StepRoutine(h, Time::time())) {
        auto it = std::find_if(routines_.begin(), routines_.end(), [id](auto& e) { return e.id == id; });
        if (it != routines_.end() && it->h == h) {
            Routine::Destroy(h);
            it->h = {};
        }
    }
    return id;
}

void Scene::DestroyRoutine(RoutineEntry& e) {
    auto h = std::exchange(e.h, {});
    if (!h) return;
    // A routine that is on the stack (it stops itself, destroys its host, or started the routine
    // that does) is freed once it has yielded.
    if (h.promise().running) {
        h.promise().stopped = true;
        return;
    }
    Routine::Destroy(h);
}

bool Scene::StepRoutine(Routine::handle_type h, double now) {
    h.promise().running = true;
    bool finished = Routine::Step(h, now);
    h.promise().running = false;
    if (h.promise().stopped) {
        Routine::Destroy(h);
        return false;  // already out of the list
    }
    return finished;
}

void Scene::StopRoutine(uint64_t id) {
    for (auto& e : routines_)
        if (e.id == id) DestroyRoutine(e);
}

void Scene::StopRoutinesOf(const Component* host) {
    for (auto& e : routines_)
        if (e.h && (e.host.get() == host || !e.host)) DestroyRoutine(e);
}

int Scene::routineCount() const {
    int n = 0;
    for (auto& e : routines_) n += e.h ? 1 : 0;
    return n;
}

void Scene::RunRoutines() {
    double now = Time::time();
    // Index loop: a step may start new routines (appended, first run already done).
    size_t n = routines_.size();
    for (size_t i = 0; i < n; ++i) {
        auto& e = routines_[i];
        if (!e.h) continue;
        Component* host = e.host.get();
        if (!host || !host->isActiveAndEnabled()) {
            DestroyRoutine(e);
            continue;
        }
        auto h = e.h;
        bool finished = StepRoutine(h, now);
        auto& again = routines_[i];  // the vector may have grown
        if (finished && again.h == h) {
            Routine::Destroy(h);
            again.h = {};
        }
    }
    std::erase_if(routines_, [](const RoutineEntry& e) { return !e.h; });
}

void Scene::FreeDestroyed() {
    // Destructors of freed objects must not reach back into a half-cleared list.
    while (!graveyard_.empty() || !deadComponents_.empty()) {
        auto objects = std::move(graveyard_);
        auto comps = std::move(deadComponents_);
        graveyard_.clear();
        deadComponents_.clear();
        comps.clear();
        objects.clear();
    }
}

void Scene::Clear() {
    while (!roots_.empty()) GameObject::Destroy(roots_.back().get());
    while (!detached_.empty()) GameObject::Destroy(detached_.back().get());
    for (auto& e : routines_)
        if (e.h) Routine::Destroy(std::exchange(e.h, {}));
    routines_.clear();
    pendingStart_.clear();
    FreeDestroyed();
    // By index: a service told may make another.
    for (size_t i = 0; i < services_.size(); ++i) services_[i].second->OnSceneCleared();
}

}  // namespace eng
