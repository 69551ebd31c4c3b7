/*
 * Carries out structural changes to the scene tree and runs the component callbacks they cause. A
 * living node is owned by one list, which Siblings picks from parent_ and detached_, so these two
 * fields must agree with where the owning pointer sits. RefreshActive turns the flags into Awake,
 * OnEnable and OnDisable calls and works downwards; a tree built detached stays silent until
 * SetParent places it. Callbacks may change the tree, so loops that run them walk snapshots of
 * handles. Destroying ends with the memory handed to the scene, not freed on the spot.
 */
#include "engine/core/GameObject.h"

#include <algorithm>
#include <charconv>
#include <unordered_map>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace eng {

GameObject::GameObject(Scene* scene, std::string name) : scene_(scene), name_(std::move(name)) {}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name, GameObject* parent) {
    Scene* s = parent ? parent->scene_ : Scene::Current();
    if (!s) {
        Log::Error("GameObject::Create('" + name + "'): there is no scene");
        return nullptr;
    }
    return s->CreateObject(std::move(name), parent);
}

// The scene owns the object through its detached list. While detached_ is set RefreshActive finds
// the object inactive, and so its whole subtree, which lets components be attached without Awake
// or OnEnable running.
GameObject* GameObject::CreateDetached(Scene& scene, std::string name) {
    std::unique_ptr<GameObject> go(new GameObject(&scene, std::move(name)));
    go->detached_ = true;
    GameObject* raw = go.get();
    scene.detached_.push_back(std::move(go));
    return raw;
}

// The parent decides first; detached_ matters only for an object without one. The list holds the
// owning pointer, so erasing an entry without moving it out frees the object.
std::vector<std::unique_ptr<GameObject>>& GameObject::Siblings() const {
    if (parent_) return parent_->children_;
    return detached_ ? scene_->detached_ : scene_->roots_;
}

// Under an inactive parent only the flag changes; the callbacks wait until the parent becomes
// active.
void GameObject::SetActive(bool active) {
    if (destroyed_ || activeSelf_ == active) return;
    activeSelf_ = active;
    RefreshActive();
}

void GameObject::RefreshActive() {
    // Only the parent's cached state is read, so a parent must be updated before its children. An
    // unchanged result ends the walk, since nothing below can change either.
    bool should = !destroyed_ && activeSelf_ && (parent_ ? parent_->activeInHierarchy_ : !detached_);
    if (should == activeInHierarchy_) return;
    activeInHierarchy_ = should;
    Handle<GameObject> self(this);
    std::vector<Handle<Component>> comps;
    comps.reserve(components_.size());
    for (auto& c : components_) comps.emplace_back(c.get());
    for (auto& c : comps) {
        if (!self || activeInHierarchy_ != should) return;  // a callback changed it again
        Component* comp = c.get();
        if (!comp) continue;
        if (should) {
            if (!comp->awoken_) {
                // Set before the call, so switching the object off and on inside Awake cannot run
                // Awake twice.
                comp->awoken_ = true;
                comp->Awake();
                comp = c.get();
                if (!comp || !self || !activeInHierarchy_) continue;
            }
            // live_ pairs the callbacks: OnEnable runs when it turns true and OnDisable when it
            // turns false. started_ keeps a component that has already started out of the queue.
            if (comp->enabled_ && !comp->live_) {
                comp->live_ = true;
                if (!comp->started_) scene_->QueueStart(comp);
                comp->OnEnable();
            }
        } else if (comp->live_) {
            comp->live_ = false;
            scene_->StopRoutinesOf(comp);
            comp->OnDisable();
        }
    }
    if (!self || activeInHierarchy_ != should) return;
    std::vector<Handle<GameObject>> kids;
    kids.reserve(children_.size());
    for (auto& ch : children_) kids.emplace_back(ch.get());
    // A callback may have moved a child away; SetParent has then refreshed it under its new
    // parent.
    for (auto& k : kids)
        if (k && k->parent_ == this) k->RefreshActive();
}

void GameObject::DisableAll() {
    if (activeInHierarchy_) {
        activeSelf_ = false;  // so the refresh turns this subtree off
        RefreshActive();
    }
}

// Runs OnDestroy on this object's components, then on the children, and cuts the handles last, so
// handles to this object still resolve during those calls. destroyed_ is set first to refuse new
// components, moves and a second Destroy meanwhile.
void GameObject::DestroyTree() {
    destroyed_ = true;
    std::vector<Handle<Component>> comps;
    comps.reserve(components_.size());
    for (auto& c : components_) comps.emplace_back(c.get());
    for (auto& c : comps) {
        Component* comp = c.get();
        if (!comp || comp->destroyed_) continue;
        comp->destroyed_ = true;
        scene_->StopRoutinesOf(comp);
        // A component on an object that was never active has not awoken and gets no OnDestroy.
        if (comp->awoken_) comp->OnDestroy();
    }
    // A child's OnDestroy may destroy, add or move its siblings: walk a snapshot.
    std::vector<Handle<GameObject>> kids;
    kids.reserve(children_.size());
    for (auto& ch : children_) kids.emplace_back(ch.get());
    for (auto& k : kids)
        if (k && k->parent_ == this && !k->destroyed_) k->DestroyTree();
    for (auto& c : components_) c->MarkDestroyed();
    MarkDestroyed();
}

void GameObject::Destroy(GameObject* g) {
    if (!g || g->destroyed_) return;
    Scene* scene = g->scene_;
    Handle<GameObject> self(g);
    // The whole subtree gets OnDisable before the first OnDestroy runs.
    g->DisableAll();
    if (!self) return;  // an OnDisable destroyed it already
    g->DestroyTree();
    // The list must be found before parent_ is cleared, or the search would look in the wrong one.
    // Moving the pointer to the graveyard keeps the object's memory valid for calls still running
    // inside it.
    auto& sib = g->Siblings();
    auto it = std::find_if(sib.begin(), sib.end(), [g](auto& p) { return p.get() == g; });
    if (it != sib.end()) {
        scene->graveyard_.push_back(std::move(*it));
        sib.erase(it);
    }
    g->parent_ = nullptr;
}

// destroyed_ is set before the callbacks so that a nested Destroy returns at once. Handles to the
// component turn null only after OnDestroy.
void GameObject::Destroy(Component* c) {
    if (!c || c->destroyed_ || !c->owner_) return;
    GameObject* g = c->owner_;
    c->destroyed_ = true;
    if (c->live_) {
        c->live_ = false;
        g->scene_->StopRoutinesOf(c);
        c->OnDisable();
    }
    // Repeated because OnDisable can start a routine, and a component that was not live skips the
    // block above.
    g->scene_->StopRoutinesOf(c);
    if (c->awoken_) c->OnDestroy();
    c->MarkDestroyed();
    auto it =
        std::find_if(g->components_.begin(), g->components_.end(), [c](auto& p) { return p.get() == c; });
    if (it != g->components_.end()) {
        g->scene_->deadComponents_.push_back(std::move(*it));
        g->components_.erase(it);
    }
}

bool GameObject::IsChildOf(const GameObject* ancestor) const {
    for (const GameObject* p = parent_; p; p = p->parent_)
        if (p == ancestor) return true;
    return false;
}

void GameObject::SetParent(GameObject* newParent, bool worldPositionStays) {
    if (destroyed_) return;
    if (newParent == this || (newParent && newParent->IsChildOf(this))) {
        Log::Error("SetParent: '" + name_ + "' cannot become a child of itself or of its own child");
        return;
    }
    if (newParent && newParent->destroyed_) {
        Log::Error("SetParent: the new parent of '" + name_ + "' is destroyed");
        return;
    }
    // A detached root also has a null parent, so SetParent(nullptr) must go on for it: that moves
    // it to the scene's roots.
    if (newParent == parent_ && !detached_) return;
    // World values depend on the current parent, so they are read before the move.
    Vec3 worldPos = transform_.position();
    Vec3 worldScale = transform_.lossyScale();
    float worldRot = transform_.eulerZ();

    auto& sib = Siblings();
    auto it = std::find_if(sib.begin(), sib.end(), [this](auto& p) { return p.get() == this; });
    std::unique_ptr<GameObject> self = std::move(*it);
    sib.erase(it);
    parent_ = newParent;
    detached_ = false;
    (newParent ? newParent->children_ : scene_->roots_).push_back(std::move(self));

    if (worldPositionStays) {
        Vec3 ps = newParent ? newParent->transform_.lossyScale() : Vec3{1, 1, 1};
        // A world scale of 2 under a parent scale of 4 gives a local scale of 0.5. A parent scale
        // of 0 cannot be divided out, so the world value is used as it is.
        auto safe = [](float a, float b) { return b != 0 ? a / b : a; };
        transform_.localScale = {safe(worldScale.x, ps.x), safe(worldScale.y, ps.y),
                                 safe(worldScale.z, ps.z)};
        transform_.localRotation = worldRot - (newParent ? newParent->transform_.eulerZ() : 0);
        transform_.SetPosition(worldPos);
    }
    // The new parent may differ in active state. For a detached tree this is where Awake and
    // OnEnable first run.
    RefreshActive();
}

GameObject* GameObject::GetChild(int index) const {
    return index >= 0 && index < childCount() ? children_[static_cast<size_t>(index)].get() : nullptr;
}

int GameObject::GetSiblingIndex() const {
    auto& sib = Siblings();
    for (size_t i = 0; i < sib.size(); ++i)
        if (sib[i].get() == this) return static_cast<int>(i);
    return -1;
}

// The index is the final position, counted after removal: in A, B, C, D moving A to 2 leaves B, C,
// D, then gives B, C, A, D. Out-of-range values are clamped, which SetAsLastSibling relies on.
void GameObject::SetSiblingIndex(int index) {
    auto& sib = Siblings();
    int cur = GetSiblingIndex();
    if (cur < 0) return;
    int last = static_cast<int>(sib.size()) - 1;
    index = std::clamp(index, 0, last);
    if (index == cur) return;
    auto self = std::move(sib[static_cast<size_t>(cur)]);
    sib.erase(sib.begin() + cur);
    sib.insert(sib.begin() + index, std::move(self));
}

// Walks one segment at a time and stops with null at the first that has no match. Empty and "."
// segments stay on the current node, so "" returns this object and "A//B" equals "A/B". Among
// children of the same name the first wins.
GameObject* GameObject::Find(std::string_view path) const {
    const GameObject* node = this;
    size_t start = 0;
    while (node && start <= path.size()) {
        size_t slash = path.find('/', start);
        if (slash == std::string_view::npos) slash = path.size();
        std::string_view seg = path.substr(start, slash - start);
        start = slash + 1;
        if (seg.empty() || seg == ".") continue;
        const GameObject* next = nullptr;
        if (seg.size() > 1 && seg[0] == '#') {
            int n = -1;
            auto r = std::from_chars(seg.data() + 1, seg.data() + seg.size(), n);
            // The number must fill the segment: "#1" is the second child, while "#1x" finds
            // nothing.
            if (r.ec == std::errc() && r.ptr == seg.data() + seg.size()) next = node->GetChild(n);
        } else {
            for (auto& ch : node->children_)
                if (ch->name_ == seg) {
                    next = ch.get();
                    break;
                }
        }
        node = next;
    }
    return const_cast<GameObject*>(node);
}

std::string GameObject::Path() const {
    std::string p = name_;
    for (const GameObject* g = parent_; g; g = g->parent_) p = g->name_ + "/" + p;
    return p;
}

// On an active object Awake and OnEnable run before this returns, and the result is null if the
// component was destroyed in them. On an inactive one they wait for RefreshActive.
Component* GameObject::Attach(std::unique_ptr<Component> component, const std::string* typeName) {
    if (!component || destroyed_) return nullptr;
    Component* c = component.get();
    c->owner_ = this;
    c->typeName_ = typeName;
    components_.push_back(std::move(component));
    if (activeInHierarchy_) {
        Handle<Component> h(c);
        c->awoken_ = true;
        c->Awake();
        // Awake may have destroyed the component, switched the object off, or switched it off and
        // on again, which already enabled the component.
        if (h && activeInHierarchy_ && c->enabled_ && !c->live_) {
            c->live_ = true;
            scene_->QueueStart(c);
            c->OnEnable();
        }
        return h.get();
    }
    return c;
}

Component* GameObject::AddComponent(std::string_view typeName) {
    const ComponentType* t = ComponentRegistry::Find(typeName);
    if (!t) {
        Log::Error("AddComponent: unknown component type '" + std::string(typeName) + "' on '" + Path() +
                   "'");
        return nullptr;
    }
    return Attach(t->create(), &t->name);
}

namespace {
struct MapImpl final : CloneMap {
    std::unordered_map<const Object*, Object*> map;
    Object* Find(const Object* original) const override {
        auto it = map.find(original);
        return it == map.end() ? nullptr : it->second;
    }
};

// Copies a node before its children, so each child has a parent to join. The topmost copy stays
// detached, so no callback runs while the map is incomplete.
GameObject* CloneTree(const GameObject* src, Scene& scene, GameObject* parent, MapImpl& map,
                      std::vector<Component*>& cloned) {
    GameObject* copy = GameObject::CreateDetached(scene, src->name());
    if (parent) copy->SetParent(parent);
    copy->SetActive(src->activeSelf());
    copy->transform() = src->transform();
    map.map[src] = copy;
    for (auto& c : src->components()) {
        if (c->IsDestroyed()) continue;
        const Component& comp = *c;
        // typeid on a reference gives the dynamic type, so a derived component needs its own
        // registration; its base's entry is not used.
        const ComponentType* t = ComponentRegistry::Find(std::type_index(typeid(comp)));
        if (!t) {
            Log::Error("Instantiate: component '" + c->TypeName() + "' on '" + src->Path() +
                       "' is not registered and cannot be cloned");
            continue;
        }
        Component* cc = copy->Attach(t->clone(*c), &t->name);
        map.map[c.get()] = cc;
        cloned.push_back(cc);
    }
    for (int i = 0; i < src->childCount(); ++i) CloneTree(src->GetChild(i), scene, copy, map, cloned);
    return copy;
}
}  // namespace

GameObject* GameObject::Instantiate(const GameObject* original, GameObject* parent) {
    if (!original || original->IsDestroyed()) {
        Log::Error("Instantiate: the original is null or destroyed");
        return nullptr;
    }
    if (parent && parent->IsDestroyed()) {
        Log::Error("Instantiate: the parent of the copy of '" + original->name() + "' is destroyed");
        return nullptr;
    }
    Scene& scene = parent ? *parent->scene_ : *original->scene_;
    MapImpl map;
    std::vector<Component*> cloned;
    GameObject* copy = CloneTree(original, scene, nullptr, map, cloned);
    copy->SetName(original->name() + "(Clone)");
    // References are remapped only once every copy is in the map, since a component may refer to a
    // node cloned after it. Remap keeps a reference to an object outside the tree.
    for (Component* c : cloned) c->RemapRefs(map);
    // Placing the copy comes last, so Awake and OnEnable see remapped references. A null parent
    // makes it a scene root.
    copy->SetParent(parent);
    return copy;
}

}  // namespace eng
