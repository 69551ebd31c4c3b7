#pragma once
// Material files: {"shader": "UI/Spotlight", "floats": {"_Silder": 300},
// "vectors": {"_Center": [540, 960, 0, 0]}}. Internal to Resources, which caches the parsed
// material and hands out copies.
#include <string>
#include <string_view>

#include "engine/resources/Material.h"

namespace eng::MaterialLoader {

// Null (logged with file) when the text is not a JSON object; wrongly typed entries are logged
// and left out.
MaterialPtr Parse(std::string_view text, const std::string& name, const std::string& file);

}  // namespace eng::MaterialLoader
