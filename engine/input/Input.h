#pragma once
// Touches, mouse and keys, fed each frame from SDL events (or from an input script). On the
// desktop the left mouse button is one finger; the wheel and a trackpad pinch act as a two-finger
// pinch around the pointer; Escape (and the Android back key) is the back key.
#include <string>
#include <vector>

#include "engine/core/Math.h"

union SDL_Event;

namespace eng {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vec2 position;  // screen pixels, y up
    Vec2 deltaPosition;
    TouchPhase phase = TouchPhase::Began;
    // The wheel's or trackpad's pinch: a gesture for two-finger code, never a press on the UI.
    bool synthetic = false;
};

// Paste is the platform's paste shortcut (Ctrl+V, Shift+Insert; Cmd+V on a Mac), not a key of its own.
enum class Key { Back, Tab, Return, Backspace, F1, F2, F3, F4, Left, Right, Up, Down, Space, Paste, Count };

namespace Input {

// Per frame: call BeginFrame, then ProcessEvent for each SDL event, then the event system reads.
void BeginFrame();
// Returns false when the event asks the program to quit (window closed).
bool ProcessEvent(const SDL_Event& e);
// Window coordinates (y down) to screen pixels (y up) need the screen height.
void SetScreenSize(int width, int height);

int touchCount();
Touch GetTouch(int index);
const std::vector<Touch>& touches();

bool GetKeyDown(Key key);  // pressed this frame
bool GetKey(Key key);      // held
bool quitRequested();
// Text typed this frame (UTF-8), for the focused text field.
const std::string& inputString();
// The system clipboard's text (UTF-8); empty when it holds none or cannot be read (logged).
std::string clipboardText();

// Synthetic input for scripts and tests, in screen pixels y up. A pointer held by id; id 0 is the
// primary finger (the mouse).
void InjectPointerDown(int id, Vec2 screen);
void InjectPointerMove(int id, Vec2 screen);
void InjectPointerUp(int id, Vec2 screen);
void InjectKey(Key key);
void InjectText(const std::string& utf8);
// A mouse-wheel step at a point, as the device's wheel does it: a synthetic pinch (steps > 0
// spread the fingers).
void InjectWheel(Vec2 screen, float steps);
// A scroll for IScrollHandler at a point (the wheel itself is the pinch); lines, up positive.
void InjectScroll(Vec2 screen, float lines);
// Everything back to no touches and no keys; the screen size is kept.
void Reset();

struct ScrollEvent {
    Vec2 position;  // screen pixels, y up
    float lines = 0;
};
// Scrolls injected this frame, for the event system.
const std::vector<ScrollEvent>& scrollEvents();

// Fingers of the desktop's synthetic pinch (the wheel and the trackpad).
constexpr int kPinchFingerA = 100;
constexpr int kPinchFingerB = 101;

}  // namespace Input
}  // namespace eng
