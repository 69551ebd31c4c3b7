#pragma once
// Fits a board's play area to the screen: the strip sits on the HUD's bottom buttons, and the
// picture's window runs from the HUD's top bar down to the strip, the full width of the screen.
// The window is scaled so that the picture at zoom 1 covers it (the larger of the two ratios), so
// no screen shape shows a band beside the picture; what a shape crops is reached by panning. A
// window wider than a 4:3 tablet's (a desktop window in landscape) is held to that shape, centred,
// or the picture would show only a slice of its height.
// Measured from the overlays' rectangles every frame, so a resized screen, the banner's space or a
// HUD that moves is followed at once. Without the HUD the board's own layout stays. Behind it all a
// backdrop in the HUD's colour fills what lies around the bars (the banner's space, the screen's
// edges), which would otherwise be the bare screen.
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "game/Game.h"

namespace game {

class PlayWindow {
public:
    // content: the board's object; window: "mask" (the picture's parent); strip: the strip's
    // scroll view. The picture's size is its rect at zoom 1.
    PlayWindow(GameObject* content, GameObject* window, GameObject* strip, Vec2 pictureSize);

    // Places the window and the strip against the HUD as it is this frame.
    void Layout();

    // The window's rectangle on the screen (world space), after the last Layout.
    Rect WindowRect() const;
    // The picture's scale at zoom 1.
    float cover() const { return cover_; }
    // The widest window, width over height: a 4:3 tablet's with the banner up.
    static constexpr float kWidest = 1.2f;

    // The top bar and the bottom buttons of an open, active HUD, in world space; false without one.
    static bool HudBars(Rect& top, Rect& bottom);

private:
    Handle<GameObject> content_, window_, strip_, backdrop_;
    Vec2 picture_;
    float cover_ = 1;
    // The board's own layout, used while no HUD is up: the window's top edge below the board's
    // top, and the strip's height above the board's bottom.
    float ownTopInset_ = 0, ownStripBottom_ = 0;
};

}  // namespace game
