#pragma once
// Base of every behaviour attached to a GameObject.
#include <cstdint>
#include <string>

#include "engine/core/Handle.h"

namespace eng {

class GameObject;
class RectTransform;
class Fields;
class Routine;
class Scene;

class Component : public Object {
public:
    Component() = default;
    Component(const Component& o) : Object(o), enabled_(o.enabled_) {}
    Component& operator=(const Component&) = delete;
    ~Component() override = default;

    GameObject* gameObject() const { return owner_; }
    RectTransform& transform() const;
    Scene* scene() const;
    const std::string& TypeName() const { return *typeName_; }

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    template <class T>
    T* GetComponent() const;

    // Routines hosted here stop when this component is disabled, deactivated or destroyed.
    uint64_t StartRoutine(Routine routine);
    void StopRoutine(uint64_t id);
    void StopAllRoutines();

    // Prefab fields; called once after the whole prefab tree exists, before Awake.
    virtual void Load(const Fields&) {}
    // After Instantiate has cloned a tree: point references into the original tree at the copy.
    virtual void RemapRefs(const class CloneMap&) {}

protected:
    friend class GameObject;
    friend class Scene;
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

private:
    GameObject* owner_ = nullptr;
    const std::string* typeName_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool live_ = false;  // OnEnable has run without a matching OnDisable
    bool destroyed_ = false;
};

}  // namespace eng
