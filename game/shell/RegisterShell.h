#pragma once
namespace game {

// Registers the shell's component types (UIManager, UIBase, UICallBack, SetCameraAndCanvas).
void RegisterShellComponents();

}  // namespace game
