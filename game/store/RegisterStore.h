#pragma once
namespace game {
// The shop, the rating prompt, the settings and feedback screens.
void RegisterStoreComponents();
}  // namespace game
