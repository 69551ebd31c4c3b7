#include "engine/resources/Prefab.h"

#include <algorithm>
#include <deque>
#include <exception>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/resources/JsonFields.h"
#include "engine/resources/RectLayout.h"
#include "engine/resources/Resources.h"

namespace eng {

using nlohmann::json;

struct Prefab::Impl {
    json tree;
};

namespace {
constexpr std::string_view kObjectKeys[] = {"name",     "active",     "anchor",   "pivot",
                                            "pos",      "size",       "offsets",  "scale",
                                            "rotation", "components", "children", "prefab"};
}

// One Instantiate: objects are created detached, component loads wait until the whole tree
// (nested prefabs included) exists, so that reference paths resolve.
struct Prefab::Builder {
    struct PendingLoad {
        Handle<Component> component;
        const json* entry;
        const FieldContext* context;
        std::string path;
    };

    Scene& scene;
    std::vector<std::string> stack;     // prefab paths being built, outermost first
    std::deque<FieldContext> contexts;  // a deque keeps their addresses stable
    std::vector<PendingLoad> loads;
    std::vector<PrefabPtr> held;           // nested prefabs stay alive until their loads ran
    int depth = 0;                         // object nesting, nested prefabs included
    static constexpr int kMaxDepth = 256;  // keeps a runaway file from exhausting the stack

    // Builds a whole prefab file detached; returns its root or null.
    GameObject* BuildFile(const Prefab& prefab) {
        FieldContext& ctx = contexts.emplace_back(FieldContext{prefab.file(), nullptr});
        stack.push_back(prefab.path());
        GameObject* root = BuildObject(prefab.impl_->tree, ctx, nullptr, prefab.name(), "");
        stack.pop_back();
        return root;
    }

    GameObject* BuildObject(const json& node, FieldContext& ctx, GameObject* parent,
                            const std::string& defaultName, const std::string& parentPath) {
        auto join = [&](const std::string& n) { return parentPath.empty() ? n : parentPath + "/" + n; };
        if (!node.is_object()) {
            Log::Error(ctx.file + ": " + join(defaultName) + ": an object entry should be a JSON object");
            return nullptr;
        }
        if (++depth > kMaxDepth) {
            --depth;
            Log::Error(ctx.file + ": " + join(defaultName) + ": objects nested deeper than " +
                       std::to_string(kMaxDepth) + " levels are left out");
            return nullptr;
        }
        struct Leave {
            int& d;
            ~Leave() { --d; }
        } leave{depth};
        std::string name = JsonFields(node, ctx, join(defaultName)).String("name", defaultName);
        GameObject* obj = nullptr;
        if (node.contains("prefab")) {
            // The nested root keeps its own name unless this entry gives one.
            obj = BuildNested(JsonFields(node, ctx, join(name)));
            if (!obj) return nullptr;
            if (auto it = node.find("name"); it != node.end() && !it->is_null()) obj->SetName(name);
        } else {
            obj = GameObject::CreateDetached(scene, name);
        }
        std::string path = join(obj->name());
        JsonFields fields(node, ctx, path);
        for (auto& [key, value] : node.items())
            if (std::find(std::begin(kObjectKeys), std::end(kObjectKeys), key) == std::end(kObjectKeys))
                fields.Fault("unknown key '" + key + "'");

        if (!ctx.root) ctx.root = obj;
        if (parent) obj->SetParent(parent);
        if (fields.Has("active")) obj->SetActive(fields.Bool("active", true));
        RectLayout::Apply(fields, obj->transform());
        AddComponents(node, fields, ctx, obj, path);

        if (const json* kids = Member(node, "children")) {
            if (!kids->is_array()) {
                fields.Fault("'children' should be a list of objects");
            } else {
                for (const json& kid : *kids) BuildObject(kid, ctx, obj, "GameObject", path);
            }
        }
        return obj;
    }

    GameObject* BuildNested(const JsonFields& fields) {
        if (!fields.IsString("prefab")) {
            fields.Fault("'prefab' should be a prefab path");
            return nullptr;
        }
        std::string nestedPath = fields.String("prefab");
        if (std::find(stack.begin(), stack.end(), nestedPath) != stack.end()) {
            std::string chain;
            for (auto& p : stack) chain += p + " -> ";
            fields.Fault("prefab cycle: " + chain + nestedPath + "; the child is left out");
            return nullptr;
        }
        PrefabPtr nested = Resources::LoadPrefab(nestedPath);
        if (!nested) {
            fields.Fault("cannot load the nested prefab '" + nestedPath + "'");
            return nullptr;
        }
        held.push_back(nested);
        return BuildFile(*nested);
    }

    void AddComponents(const json& node, const JsonFields& fields, const FieldContext& ctx, GameObject* obj,
                       const std::string& path) {
        const json* comps = Member(node, "components");
        if (!comps) return;
        if (!comps->is_array()) {
            fields.Fault("'components' should be a list of component entries");
            return;
        }
        for (const json& entry : *comps) {
            const json* type = entry.is_object() ? Member(entry, "type") : nullptr;
            if (!type || !type->is_string()) {
                fields.Fault("a component entry needs \"type\": " + entry.dump());
                continue;
            }
            const std::string& typeName = type->get_ref<const std::string&>();
            const ComponentType* t = ComponentRegistry::Find(typeName);
            if (!t) {
                fields.Fault("unknown component type '" + typeName + "'; the object is built without it");
                continue;
            }
            Component* c = obj->Attach(t->create(), &t->name);
            if (c) loads.push_back({Handle<Component>(c), &entry, &ctx, path});
        }
    }

    void RunLoads() {
        for (PendingLoad& p : loads) {
            Component* c = p.component.get();
            if (!c) continue;
            JsonFields f(*p.entry, *p.context, p.path);
            try {
                c->Load(f);
            } catch (const std::exception& e) {
                f.Fault("component '" + c->TypeName() + "' failed to load: " + e.what());
            }
        }
    }

    static const json* Member(const json& node, const char* key) {
        auto it = node.find(key);
        return it == node.end() || it->is_null() ? nullptr : &*it;
    }
};

Prefab::Prefab(std::string path, std::unique_ptr<Impl> impl)
    : path_(std::move(path)), impl_(std::move(impl)) {
    file_ = path_ + ".json";
    size_t slash = path_.rfind('/');
    name_ = slash == std::string::npos ? path_ : path_.substr(slash + 1);
}

Prefab::~Prefab() = default;

std::shared_ptr<const Prefab> Prefab::Parse(std::string path, std::string_view text) {
    auto impl = std::make_unique<Impl>();
    try {
        impl->tree = json::parse(text, nullptr, true, true);
    } catch (const json::exception& e) {  // bad syntax, and numbers out of range (1e999) alike
        Log::Error(path + ".json: bad JSON: " + e.what());
        return nullptr;
    }
    if (!impl->tree.is_object()) {
        Log::Error(path + ".json: a prefab should be a JSON object");
        return nullptr;
    }
    return std::shared_ptr<const Prefab>(new Prefab(std::move(path), std::move(impl)));
}

GameObject* Prefab::Instantiate(Scene& scene, GameObject* parent) const {
    if (parent && (parent->IsDestroyed() || parent->scene() != &scene)) {
        Log::Error(file_ + ": cannot instantiate under a destroyed parent or one of another scene");
        return nullptr;
    }
    Builder b{scene};
    GameObject* root = nullptr;
    try {
        root = b.BuildFile(*this);
        if (!root) return nullptr;
        b.RunLoads();
    } catch (const std::exception& e) {
        Log::Error(file_ + ": building the prefab failed: " + e.what());
        if (root) GameObject::Destroy(root);
        return nullptr;
    }
    Handle<GameObject> h(root);
    root->SetParent(parent);
    return h.get();
}

}  // namespace eng
