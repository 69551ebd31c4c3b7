#pragma once
// The game's per-run state is its singletons. The app's teardown ends them (EndGameRun, through
// MakeAppConfig), so every program, and every test host, starts from a fresh game. One line per
// singleton in GameReset.cpp.
namespace game {

// Every singleton back to its state at program start. The SDK bridge is left alone: it belongs to
// whoever installed it (the boot's own stand-in is removed by the app's teardown first).
void EndGameRun();
// The bridge cleared, then EndGameRun: for tests of the singletons without a program.
void ResetGame();

}  // namespace game
