#pragma once
// A node of the scene tree: name, active flag, ordered children, components and a RectTransform.
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Handle.h"
#include "engine/core/RectTransform.h"

namespace eng {

class Scene;

class GameObject final : public Object {
public:
    // A new object under parent (a scene root when parent is null, in the current scene).
    static GameObject* Create(std::string name, GameObject* parent = nullptr);
    ~GameObject() override;
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    Scene* scene() const { return scene_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    GameObject* parent() const { return parent_; }
    // Moves the object under newParent (null: a scene root). With worldPositionStays the world
    // position, rotation and scale are kept; otherwise the local values are.
    void SetParent(GameObject* newParent, bool worldPositionStays = false);
    int childCount() const { return static_cast<int>(children_.size()); }
    GameObject* GetChild(int index) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling() { SetSiblingIndex(1 << 30); }
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    bool IsChildOf(const GameObject* ancestor) const;

    // Finds a descendant by relative path ("BG/Top/btnHome"), inactive ones included. A segment
    // "#N" is the N-th child.
    GameObject* Find(std::string_view path) const;
    // Path from the scene root, names joined by '/'.
    std::string Path() const;

    RectTransform& transform() { return transform_; }
    const RectTransform& transform() const { return transform_; }

    template <class T>
    T* AddComponent();
    // By registered type name; null (and logged) when the name is unknown.
    Component* AddComponent(std::string_view typeName);
    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Marks the object and its subtree destroyed at once (handles turn null, OnDisable and
    // OnDestroy run); the memory is freed at the end of the frame.
    static void Destroy(GameObject* object);
    static void Destroy(Component* component);
    // Clones original and its subtree under parent; Awake and OnEnable run before it returns.
    static GameObject* Instantiate(const GameObject* original, GameObject* parent);

    // Engine internals: objects built detached (the prefab loader) and component attachment.
    static GameObject* CreateDetached(Scene& scene, std::string name);
    Component* Attach(std::unique_ptr<Component> component, const std::string* typeName);
    bool isDetached() const { return detached_; }

private:
    friend class Scene;
    GameObject(Scene* scene, std::string name);
    std::vector<std::unique_ptr<GameObject>>& Siblings() const;
    void RefreshActive();
    void DisableAll();
    void DestroyTree();
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const;

    Scene* scene_;
    std::string name_;
    GameObject* parent_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    RectTransform transform_{this};
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool detached_ = false;
    bool destroyed_ = false;
};

// Maps objects of an original tree to their copies while Instantiate clones it.
class CloneMap {
public:
    virtual ~CloneMap() = default;
    virtual Object* Find(const Object* original) const = 0;
    template <class T>
    Handle<T> Remap(const Handle<T>& h) const {
        T* p = h.get();
        if (!p) return h;
        Object* copy = Find(p);
        return copy ? Handle<T>(static_cast<T*>(copy)) : h;
    }
};

const std::string& ComponentTypeNameOf(const std::type_info& type);

template <class T>
T* GameObject::AddComponent() {
    return static_cast<T*>(Attach(std::make_unique<T>(), &ComponentTypeNameOf(typeid(T))));
}

template <class T>
T* GameObject::GetComponent() const {
    for (auto& c : components_)
        if (!c->IsDestroyed())
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <class T>
void GameObject::CollectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (auto& c : components_) {
        if (c->IsDestroyed()) continue;
        if (auto* t = dynamic_cast<T*>(c.get())) {
            out.push_back(t);
            if (firstOnly) return;
        }
    }
    for (auto& ch : children_) {
        ch->CollectInChildren(out, includeInactive, firstOnly);
        if (firstOnly && !out.empty()) return;
    }
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive, true);
    return out.empty() ? nullptr : out.front();
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive, false);
    return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const GameObject* g = this; g; g = g->parent_)
        if (T* t = g->GetComponent<T>()) return t;
    return nullptr;
}

template <class T>
T* Component::GetComponent() const {
    return owner_ ? owner_->GetComponent<T>() : nullptr;
}

template <class T>
Handle<T> Fields::Ref(std::string_view key) const {
    GameObject* g = Object(key);
    if (!g) return {};
    T* t = g->GetComponent<T>();
    if (!t) Fault(std::string("field '") + std::string(key) + "': the object has no such component");
    return Handle<T>(t);
}

}  // namespace eng
