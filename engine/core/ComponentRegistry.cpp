#include "engine/core/ComponentRegistry.h"

#include <map>
#include <mutex>
#include <unordered_map>

#include "engine/core/GameObject.h"

namespace eng {

namespace {
struct Registry {
    std::unordered_map<std::type_index, ComponentType> byType;
    std::map<std::string, std::type_index, std::less<>> byName;
    // Names for component types nobody registered, so TypeName() always has a string to return.
    std::unordered_map<std::type_index, std::string> fallbackNames;
    std::mutex mutex;
};
Registry& Reg() {
    static Registry r;
    return r;
}
}  // namespace

namespace ComponentRegistry {

void Add(std::type_index type, ComponentType entry) {
    auto& r = Reg();
    std::lock_guard lock(r.mutex);
    r.byName.insert_or_assign(entry.name, type);
    r.byType.insert_or_assign(type, std::move(entry));
}

const ComponentType* Find(std::string_view name) {
    auto& r = Reg();
    std::lock_guard lock(r.mutex);
    auto it = r.byName.find(name);
    if (it == r.byName.end()) return nullptr;
    auto t = r.byType.find(it->second);
    return t == r.byType.end() ? nullptr : &t->second;
}

const ComponentType* Find(std::type_index type) {
    auto& r = Reg();
    std::lock_guard lock(r.mutex);
    auto t = r.byType.find(type);
    return t == r.byType.end() ? nullptr : &t->second;
}

}  // namespace ComponentRegistry

const std::string& ComponentTypeNameOf(const std::type_info& type) {
    if (auto* t = ComponentRegistry::Find(std::type_index(type))) return t->name;
    auto& r = Reg();
    std::lock_guard lock(r.mutex);
    auto [it, inserted] = r.fallbackNames.try_emplace(std::type_index(type), type.name());
    return it->second;
}

}  // namespace eng
