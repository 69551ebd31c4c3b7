#pragma once
// The device screen as the game sees it: pixel size and dots per inch.
namespace eng::Screen {

int width();
int height();
float dpi();
void Set(int width, int height, float dpi);
// Target frame rate the game asks for (the desktop host honours it when not on a fixed step).
int targetFrameRate();
void SetTargetFrameRate(int fps);

}  // namespace eng::Screen
