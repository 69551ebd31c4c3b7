#pragma once
// Puts every singleton of the game back to its state at program start, so each test starts from a
// fresh game. One line per singleton in GameReset.cpp.
namespace game {

void ResetGame();

}  // namespace game
