#include "engine/resources/Sprite.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace eng {

SpritePtr Atlas::GetSprite(const std::string& name) const {
    // sprites is sorted by name (Resources::LoadAtlas builds it so).
    auto it = std::lower_bound(sprites.begin(), sprites.end(), name,
                               [](const SpritePtr& s, const std::string& n) { return s->name < n; });
    if (it != sprites.end() && (*it)->name == name) return *it;
    Log::Error("Atlas '" + path + "' has no sprite '" + name + "'");
    return nullptr;
}

}  // namespace eng
