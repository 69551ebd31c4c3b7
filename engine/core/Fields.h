#pragma once
// What a component reads from its prefab entry. The loader implements it over the JSON tree, so
// components never see JSON; unknown or mistyped values fall back to the default and are logged
// with the prefab's file and the object's path.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace eng {

class GameObject;
class Component;

class Fields {
public:
    virtual ~Fields() = default;
    virtual bool Has(std::string_view key) const = 0;
    virtual float Number(std::string_view key, float def) const = 0;
    virtual int Int(std::string_view key, int def) const = 0;
    virtual bool Bool(std::string_view key, bool def) const = 0;
    virtual std::string String(std::string_view key, std::string_view def = {}) const = 0;
    virtual Vec2 Vector2(std::string_view key, Vec2 def) const = 0;
    virtual Vec3 Vector3(std::string_view key, Vec3 def) const = 0;
    // "#rrggbb", "#rrggbbaa" or [r, g, b, a] with channels 0..1.
    virtual Color GetColor(std::string_view key, Color def) const = 0;
    virtual std::vector<std::string> Strings(std::string_view key) const = 0;
    virtual std::vector<float> Numbers(std::string_view key) const = 0;
    // An object of the same prefab named by its path from the prefab's root ("BG/Top/btnHome"),
    // "." for the root itself; null (and logged) when the path is not there.
    virtual GameObject* Object(std::string_view key) const = 0;
    virtual std::vector<GameObject*> Objects(std::string_view key) const = 0;
    // Nested records, for fields such as a dropdown's options.
    virtual std::vector<std::unique_ptr<Fields>> List(std::string_view key) const = 0;
    // True when the value is a list of records, so a field that takes either strings or records
    // can choose the reader without a fault.
    virtual bool IsRecordList(std::string_view) const { return false; }
    // Logs a content fault with the prefab file and the object path.
    virtual void Fault(std::string_view message) const = 0;

    // The component of type T on the referenced object.
    template <class T>
    Handle<T> Ref(std::string_view key) const;
};

}  // namespace eng
