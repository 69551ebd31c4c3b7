#pragma once
// The inspector's view of the scene as JSON: every object with its name, path, own and effective
// active flag, its rectangle on the design canvas ("rect": [left, top, width, height], y down) and
// its components by type name with the values a test wants to read.
#include <string>

namespace eng {

class Scene;
class UISystem;

std::string SceneDumpJson(const Scene& scene, const UISystem* ui);

}  // namespace eng
