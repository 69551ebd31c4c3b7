#pragma once
// Registers "Animator" and "ParticleSystem" for prefabs.
namespace eng {

void RegisterAnimComponents();

}  // namespace eng
