#pragma once
// What the program and the scenario tests share: the app's identity, the game's component types
// and its boot.
#include "engine/host/App.h"

namespace game {

eng::App::Config MakeAppConfig();

}  // namespace game
