#pragma once
// The one way the screens show adverts. It owns what every advert flow shares: the ready check
// (and, for a rewarded advert, the "No advertising" toast), the analytics events of the placement,
// the music (stopped before the advert, played again after it) and the hand-off of the SDK's
// callbacks to the main thread. The screens keep only what the advert earns them.
//
// The SDK reports a rewarded advert only when it pays: one closed early says nothing. The music
// held for it comes back when the app returns to the foreground (the advert's own screen has
// closed) or when a level starts, so no early close leaves the game silent.
#include <functional>

#include "game/shell/AdPlacement.h"

namespace game {

class Adverts {
public:
    // The placement's asked event; with an advert ready the music stops, without one the toast
    // says so; the advert is requested either way. On the reward: the rewarded event from the
    // SDK's thread, then on the main thread the music and onReward.
    static void ShowRewarded(const AdPlacement& placement, std::function<void()> onReward);
    // The placement's asked event; with an interstitial ready: the shown event, the music stops
    // and the advert shows; when it closes, on the main thread, the music and onClosed. False
    // (nothing shown, onClosed never runs) when none is ready.
    static bool ShowInterstitial(const AdPlacement& placement, std::function<void()> onClosed);

    // The app is back in the foreground.
    static void OnAppResumed();
    // A level starts: music held for a rewarded advert that never reported comes back.
    static void OnLevelStarted();
    // Whether the music is off for an advert that has not ended yet.
    static bool MusicHeld();
    static void ResetForTests();
};

}  // namespace game
