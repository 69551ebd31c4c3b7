#pragma once
// Fields over one JSON object of a prefab (a component entry or an object entry). Internal to the
// loader: only its .cpp files include this, and only the forward declarations of nlohmann. A
// JsonFields refers into the parsed prefab, so it lives only for the Load call it is made for.
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "engine/core/Fields.h"

namespace eng {

// Where faults are reported and references resolve: one build of one prefab file.
struct FieldContext {
    std::string file;            // "Prefabs/UI/UIHome.json"
    GameObject* root = nullptr;  // reference paths start here
};

class JsonFields final : public Fields {
public:
    JsonFields(const nlohmann::json& object, const FieldContext& context, std::string objectPath);

    bool Has(std::string_view key) const override;
    float Number(std::string_view key, float def) const override;
    int Int(std::string_view key, int def) const override;
    bool Bool(std::string_view key, bool def) const override;
    std::string String(std::string_view key, std::string_view def = {}) const override;
    Vec2 Vector2(std::string_view key, Vec2 def) const override;
    Vec3 Vector3(std::string_view key, Vec3 def) const override;
    Color GetColor(std::string_view key, Color def) const override;
    std::vector<std::string> Strings(std::string_view key) const override;
    std::vector<float> Numbers(std::string_view key) const override;
    GameObject* Object(std::string_view key) const override;
    std::vector<GameObject*> Objects(std::string_view key) const override;
    std::vector<std::unique_ptr<Fields>> List(std::string_view key) const override;
    bool IsRecordList(std::string_view key) const override;
    void Fault(std::string_view message) const override;

    bool IsString(std::string_view key) const;
    const std::string& objectPath() const { return path_; }

private:
    const nlohmann::json* Get(std::string_view key) const;  // null when absent or null
    void WrongType(std::string_view key, const char* expected) const;
    void OutOfRange(std::string_view key) const;  // a number the float range cannot hold
    GameObject* Resolve(std::string_view key, const std::string& path) const;

    const nlohmann::json& object_;
    const FieldContext& context_;
    std::string path_;
};

}  // namespace eng
