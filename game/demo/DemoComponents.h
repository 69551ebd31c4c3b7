#pragma once
// The engine demo screen's behaviours: shown until the game's own start-up exists, and kept as a
// preview of what the engine draws (`--show Prefabs/Demo/UIDemo`).
namespace game {

void RegisterDemoComponents();

}  // namespace game
