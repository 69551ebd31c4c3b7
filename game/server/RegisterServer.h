#pragma once
namespace game {
// The game-server client's host component.
void RegisterServerComponents();
}  // namespace game
