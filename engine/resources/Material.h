#pragma once
// A material names a built-in shader and carries its properties. Built-in shaders: "UI/Default"
// and "UI/Spotlight" (a dark overlay with a circular hole; "_Center" is the hole's centre in
// screen pixels as x, y and "_Silder" its radius in screen pixels).
#include <map>
#include <memory>
#include <string>

#include "engine/core/Math.h"

namespace eng {

class Material {
public:
    std::string name;
    std::string shader = "UI/Default";

    bool HasProperty(const std::string& key) const { return floats.count(key) || vectors.count(key); }
    float GetFloat(const std::string& key, float def = 0) const {
        auto it = floats.find(key);
        return it == floats.end() ? def : it->second;
    }
    void SetFloat(const std::string& key, float v) { floats[key] = v; }
    Color GetVector(const std::string& key, Color def = {0, 0, 0, 0}) const {
        auto it = vectors.find(key);
        return it == vectors.end() ? def : it->second;
    }
    void SetVector(const std::string& key, Color v) { vectors[key] = v; }

    std::map<std::string, float> floats;
    std::map<std::string, Color> vectors;  // four floats, as x, y, z, w
};

using MaterialPtr = std::shared_ptr<Material>;

}  // namespace eng
