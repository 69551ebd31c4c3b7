#pragma once
// The program on the browser's frame loop: the page calls a frame each time it draws, and no call
// on the main thread waits. The page's test reads the game's screen through the exported functions.
namespace eng {

class App;

namespace web {

// Starts the app and hands its frames to the browser; returns only when the app did not start.
int RunBrowserLoop(App& app);
// The page's device pixels per CSS pixel now.
double DevicePixelRatio();

}  // namespace web
}  // namespace eng
