#pragma once
namespace game {

// Registers AudioManager and AudioController with the ComponentRegistry.
void RegisterAudioComponents();

}  // namespace game
