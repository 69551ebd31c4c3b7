#include "engine/resources/MaterialLoader.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/resources/JsonNumber.h"

namespace eng::MaterialLoader {

using nlohmann::json;

MaterialPtr Parse(std::string_view text, const std::string& name, const std::string& file) {
    json j;
    try {
        j = json::parse(text, nullptr, true, true);
    } catch (const json::exception& e) {  // bad syntax, and numbers out of range (1e999) alike
        Log::Error(file + ": bad JSON: " + e.what());
        return nullptr;
    }
    if (!j.is_object()) {
        Log::Error(file + ": a material should be a JSON object");
        return nullptr;
    }
    auto m = std::make_shared<Material>();
    m->name = name;
    if (auto it = j.find("shader"); it != j.end()) {
        if (it->is_string())
            m->shader = it->get<std::string>();
        else
            Log::Error(file + ": 'shader' should be a string");
    }
    if (auto it = j.find("floats"); it != j.end()) {
        if (!it->is_object())
            Log::Error(file + ": 'floats' should be an object of numbers");
        else
            for (auto& [key, v] : it->items()) {
                float f = 0;
                if (!v.is_number())
                    Log::Error(file + ": float '" + key + "' should be a number, not " + v.dump());
                else if (!JsonFloat(v, f))
                    Log::Error(file + ": float '" + key + "' is outside the float range: " + v.dump() +
                               "; left out");
                else
                    m->floats[key] = f;
            }
    }
    if (auto it = j.find("vectors"); it != j.end()) {
        if (!it->is_object())
            Log::Error(file + ": 'vectors' should be an object of [x, y, z, w]");
        else
            for (auto& [key, v] : it->items()) {
                bool ok = v.is_array() && !v.empty() && v.size() <= 4;
                for (auto& c : v) ok = ok && c.is_number();
                if (!ok) {
                    Log::Error(file + ": vector '" + key + "' should be [x, y, z, w], not " + v.dump());
                    continue;
                }
                float c[4] = {0, 0, 0, 0};
                bool inRange = true;
                for (size_t i = 0; i < v.size(); ++i) inRange = inRange && JsonFloat(v[i], c[i]);
                if (!inRange) {
                    Log::Error(file + ": vector '" + key +
                               "' holds a number outside the float range: " + v.dump() + "; left out");
                    continue;
                }
                m->vectors[key] = Color(c[0], c[1], c[2], c[3]);
            }
    }
    return m;
}

}  // namespace eng::MaterialLoader
