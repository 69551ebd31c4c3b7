#pragma once
// The scene: root objects, the frame loop and the routine scheduler. One frame runs, in order:
// input, pointer events, Start for new components, Update, routines, tweens, layout, draw, and
// finally frees what was destroyed. Modules outside core hook into their phase.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneService.h"

namespace eng {

enum class FramePhase { Input, PointerEvents, Tweens, Layout, Draw, EndOfFrame };

class Scene {
public:
    Scene();
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // The scene that GameObject::Create and friends use when given no parent.
    static Scene* Current();
    void MakeCurrent();

    GameObject* CreateObject(std::string name, GameObject* parent = nullptr);
    int rootCount() const { return static_cast<int>(roots_.size()); }
    GameObject* GetRoot(int i) const;
    // First object, depth first, whose path ends with the given path ("UIMain/BG/btnHint");
    // activeOnly skips inactive ones.
    GameObject* FindByPathSuffix(std::string_view path, bool activeOnly = true) const;
    // Visits every live object depth first in drawing order; return false to skip a subtree.
    void Walk(const std::function<bool(GameObject&)>& visit) const;

    // One whole frame.
    void Frame();
    using PhaseHook = std::function<void()>;
    int AddPhaseHook(FramePhase phase, PhaseHook hook);
    void RemovePhaseHook(int id);

    // Frame steps, public so that tests and benchmarks can drive parts of a frame.
    void RunStarts();
    void RunUpdates();
    void RunRoutines();
    void FreeDestroyed();
    void RunPhase(FramePhase phase);

    // Routines (Component::StartRoutine is the public entry).
    uint64_t StartRoutine(Component* host, Routine routine);
    void StopRoutine(uint64_t id);
    void StopRoutinesOf(const Component* host);
    int routineCount() const;

    // Destroys every object now and frees them; the scene is empty afterwards (its services stay,
    // told of it).
    void Clear();

    // The scene's service of type T (a SceneService built from the scene), made on first use.
    // The scene owns it: it goes with the scene, after the objects, in the reverse order of making.
    template <class T>
    T& Service() {
        if (T* s = FindService<T>()) return *s;
        auto made = std::make_unique<T>(*this);
        T* raw = made.get();
        services_.push_back({std::type_index(typeid(T)), std::move(made)});
        return *raw;
    }
    // The service of type T if it was made, else null.
    template <class T>
    T* FindService() const {
        for (const auto& [type, service] : services_)
            if (type == std::type_index(typeid(T))) return static_cast<T*>(service.get());
        return nullptr;
    }

private:
    friend class GameObject;
    friend class Component;
    struct RoutineEntry {
        uint64_t id;
        Handle<Component> host;
        Routine::handle_type h;
    };
    struct Hook {
        int id;
        FramePhase phase;
        PhaseHook fn;
    };
    void QueueStart(Component* c) { pendingStart_.emplace_back(c); }
    void DestroyRoutine(RoutineEntry& e);
    bool StepRoutine(Routine::handle_type h, double now);

    std::vector<std::unique_ptr<GameObject>> roots_;
    std::vector<std::unique_ptr<GameObject>> detached_;
    std::vector<std::unique_ptr<GameObject>> graveyard_;
    std::vector<std::unique_ptr<Component>> deadComponents_;
    std::vector<Handle<Component>> pendingStart_;
    std::vector<RoutineEntry> routines_;
    std::vector<Hook> hooks_;
    std::vector<std::pair<std::type_index, std::unique_ptr<SceneService>>> services_;
    std::vector<Component*> updateScratch_;
    uint64_t nextRoutineId_ = 1;
    int nextHookId_ = 1;
};

}  // namespace eng
