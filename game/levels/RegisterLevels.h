#pragma once
namespace game {
// The level host's screens and the level interaction components.
void RegisterLevelsComponents();
}  // namespace game
