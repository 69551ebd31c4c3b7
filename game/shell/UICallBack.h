#pragma once
// Where the screen manager stores the callback of a screen opened with one. Only the stored
// callback exists so far; the click on btnCallback and the tablet layout come with the input
// helpers.
#include <functional>

#include "engine/core/Component.h"
#include "game/Game.h"

namespace game {

class UICallBack : public Component {
public:
    std::function<void()> callback;
};

}  // namespace game
