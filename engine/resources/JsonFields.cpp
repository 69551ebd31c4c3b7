#include "engine/resources/JsonFields.h"

#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/resources/JsonNumber.h"

namespace eng {

using nlohmann::json;

namespace {

bool ParseHexColor(std::string_view s, Color& out) {
    if (s.empty() || s[0] != '#' || (s.size() != 7 && s.size() != 9)) return false;
    float ch[4] = {1, 1, 1, 1};
    for (size_t i = 0; i * 2 + 1 < s.size(); ++i) {
        unsigned v = 0;
        const char* first = s.data() + 1 + i * 2;
        auto r = std::from_chars(first, first + 2, v, 16);
        if (r.ec != std::errc() || r.ptr != first + 2) return false;
        ch[i] = static_cast<float>(v) / 255.f;
    }
    out = {ch[0], ch[1], ch[2], ch[3]};
    return true;
}

bool AllNumbers(const json& a, size_t minSize, size_t maxSize) {
    if (!a.is_array() || a.size() < minSize || a.size() > maxSize) return false;
    for (auto& v : a)
        if (!v.is_number()) return false;
    return true;
}

// An array of numbers as floats; false when one lies outside the float range.
bool Floats(const json& a, std::vector<float>& out) {
    out.clear();
    for (auto& v : a) {
        float f = 0;
        if (!JsonFloat(v, f)) return false;
        out.push_back(f);
    }
    return true;
}

}  // namespace

JsonFields::JsonFields(const json& object, const FieldContext& context, std::string objectPath)
    : object_(object), context_(context), path_(std::move(objectPath)) {}

const json* JsonFields::Get(std::string_view key) const {
    if (!object_.is_object()) return nullptr;
    auto it = object_.find(key);
    if (it == object_.end() || it->is_null()) return nullptr;
    return &*it;
}

bool JsonFields::Has(std::string_view key) const {
    return Get(key) != nullptr;
}

bool JsonFields::IsString(std::string_view key) const {
    const json* v = Get(key);
    return v && v->is_string();
}

bool JsonFields::IsRecordList(std::string_view key) const {
    const json* v = Get(key);
    if (!v || !v->is_array() || v->empty()) return false;
    for (auto& e : *v)
        if (!e.is_object()) return false;
    return true;
}

void JsonFields::Fault(std::string_view message) const {
    Log::Error(context_.file + ": " + path_ + ": " + std::string(message));
}

void JsonFields::WrongType(std::string_view key, const char* expected) const {
    Fault("field '" + std::string(key) + "' should be " + expected + ", not " + Get(key)->dump());
}

void JsonFields::OutOfRange(std::string_view key) const {
    Fault("field '" + std::string(key) + "' holds a number outside the float range: " + Get(key)->dump() +
          "; the default is kept");
}

float JsonFields::Number(std::string_view key, float def) const {
    const json* v = Get(key);
    if (!v) return def;
    if (!v->is_number()) {
        WrongType(key, "a number");
        return def;
    }
    float f = def;
    if (!JsonFloat(*v, f)) OutOfRange(key);
    return f;
}

int JsonFields::Int(std::string_view key, int def) const {
    const json* v = Get(key);
    if (!v) return def;
    if (v->is_number_unsigned()) {  // read as signed, 2^64 - 1 would pass for -1
        auto n = v->get<uint64_t>();
        if (n <= INT32_MAX) return static_cast<int>(n);
    } else if (v->is_number_integer()) {
        auto n = v->get<int64_t>();
        if (n >= INT32_MIN && n <= INT32_MAX) return static_cast<int>(n);
    } else if (v->is_number_float()) {
        double d = v->get<double>();
        if (d == std::floor(d) && d >= INT32_MIN && d <= INT32_MAX) return static_cast<int>(d);
    }
    WrongType(key, "a whole number");
    return def;
}

bool JsonFields::Bool(std::string_view key, bool def) const {
    const json* v = Get(key);
    if (!v) return def;
    if (!v->is_boolean()) {
        WrongType(key, "true or false");
        return def;
    }
    return v->get<bool>();
}

std::string JsonFields::String(std::string_view key, std::string_view def) const {
    const json* v = Get(key);
    if (!v) return std::string(def);
    if (!v->is_string()) {
        WrongType(key, "a string");
        return std::string(def);
    }
    return v->get<std::string>();
}

Vec2 JsonFields::Vector2(std::string_view key, Vec2 def) const {
    const json* v = Get(key);
    if (!v) return def;
    if (!AllNumbers(*v, 2, 2)) {
        WrongType(key, "[x, y]");
        return def;
    }
    std::vector<float> n;
    if (!Floats(*v, n)) {
        OutOfRange(key);
        return def;
    }
    return {n[0], n[1]};
}

Vec3 JsonFields::Vector3(std::string_view key, Vec3 def) const {
    const json* v = Get(key);
    if (!v) return def;
    if (!AllNumbers(*v, 2, 3)) {
        WrongType(key, "[x, y] or [x, y, z]");
        return def;
    }
    std::vector<float> n;
    if (!Floats(*v, n)) {
        OutOfRange(key);
        return def;
    }
    return {n[0], n[1], n.size() > 2 ? n[2] : 0.f};
}

Color JsonFields::GetColor(std::string_view key, Color def) const {
    const json* v = Get(key);
    if (!v) return def;
    Color c;
    if (v->is_string() && ParseHexColor(v->get_ref<const std::string&>(), c)) return c;
    if (AllNumbers(*v, 3, 4)) {
        std::vector<float> n;
        if (!Floats(*v, n)) {
            OutOfRange(key);
            return def;
        }
        return {n[0], n[1], n[2], n.size() > 3 ? n[3] : 1.f};
    }
    WrongType(key, "\"#rrggbb\", \"#rrggbbaa\" or [r, g, b, a]");
    return def;
}

std::vector<std::string> JsonFields::Strings(std::string_view key) const {
    const json* v = Get(key);
    if (!v) return {};
    if (v->is_string()) return {v->get<std::string>()};
    std::vector<std::string> out;
    if (v->is_array()) {
        for (auto& e : *v) {
            if (!e.is_string()) {
                WrongType(key, "a list of strings");
                return {};
            }
            out.push_back(e.get<std::string>());
        }
        return out;
    }
    WrongType(key, "a list of strings");
    return {};
}

std::vector<float> JsonFields::Numbers(std::string_view key) const {
    const json* v = Get(key);
    if (!v) return {};
    if (!v->is_number() && !AllNumbers(*v, 0, SIZE_MAX)) {
        WrongType(key, "a list of numbers");
        return {};
    }
    std::vector<float> out;
    const bool inRange = v->is_number() ? JsonFloat(*v, out.emplace_back()) : Floats(*v, out);
    if (!inRange) {
        OutOfRange(key);
        return {};
    }
    return out;
}

GameObject* JsonFields::Resolve(std::string_view key, const std::string& path) const {
    GameObject* root = context_.root;
    GameObject* found = nullptr;
    if (root && path == ".")
        found = root;
    else if (root && !path.empty())
        found = root->Find(path);
    if (!found) Fault("field '" + std::string(key) + "': no object at path '" + path + "'");
    return found;
}

GameObject* JsonFields::Object(std::string_view key) const {
    const json* v = Get(key);
    if (!v) return nullptr;
    if (!v->is_string()) {
        WrongType(key, "an object path");
        return nullptr;
    }
    return Resolve(key, v->get<std::string>());
}

std::vector<GameObject*> JsonFields::Objects(std::string_view key) const {
    const json* v = Get(key);
    if (!v) return {};
    if (!v->is_array()) {
        WrongType(key, "a list of object paths");
        return {};
    }
    std::vector<GameObject*> out;
    for (auto& e : *v) {
        if (!e.is_string()) {
            WrongType(key, "a list of object paths");
            return {};
        }
        out.push_back(Resolve(key, e.get<std::string>()));  // null keeps the positions
    }
    return out;
}

std::vector<std::unique_ptr<Fields>> JsonFields::List(std::string_view key) const {
    const json* v = Get(key);
    if (!v) return {};
    if (!v->is_array()) {
        WrongType(key, "a list of records");
        return {};
    }
    std::vector<std::unique_ptr<Fields>> out;
    for (auto& e : *v) {
        if (!e.is_object()) {
            WrongType(key, "a list of records");
            return {};
        }
        out.push_back(std::make_unique<JsonFields>(e, context_, path_));
    }
    return out;
}

}  // namespace eng
