#pragma once
namespace game {

// The SDK stand-in's component types.
void RegisterSdkComponents();

}  // namespace game
