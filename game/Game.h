#pragma once
// Game code lives in namespace game and uses the engine's types by their plain names.
namespace eng {}

namespace game {
using namespace eng;
}  // namespace game
