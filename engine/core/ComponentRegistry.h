#pragma once
// Components are created by type name (prefabs name them) from this one registry. Each module
// registers its types from an explicit function, so nothing depends on static initialisers
// surviving the linker.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>

#include "engine/core/Component.h"

namespace eng {

struct ComponentType {
    std::string name;
    std::function<std::unique_ptr<Component>()> create;
    std::function<std::unique_ptr<Component>(const Component&)> clone;
};

namespace ComponentRegistry {

void Add(std::type_index type, ComponentType entry);
const ComponentType* Find(std::string_view name);
const ComponentType* Find(std::type_index type);

template <class T>
void Register(std::string name) {
    Add(typeid(T), {std::move(name), [] { return std::make_unique<T>(); },
                    [](const Component& c) { return std::make_unique<T>(static_cast<const T&>(c)); }});
}

}  // namespace ComponentRegistry
}  // namespace eng
