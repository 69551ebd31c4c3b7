#pragma once
namespace game {
// The find-items board and the level screens.
void RegisterBoardsComponents();
}  // namespace game
