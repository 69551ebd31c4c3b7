#pragma once
// Where in the game an advert is shown, with the analytics events that go with it there. The
// advert service (Adverts.h) sends them; the screens only pick their placement.
#include <string>

namespace game {

struct AdEvent {
    std::string name, value;
    bool empty() const { return name.empty(); }
};

struct AdPlacement {
    AdEvent asked;     // when the player asks, before the ready check
    AdEvent shown;     // interstitials: one is ready and about to show
    AdEvent rewarded;  // rewarded adverts: the reward, sent from the SDK's thread

    // Rewarded adverts.
    static AdPlacement HudHint(double level);
    static AdPlacement ResultHints();
    static AdPlacement SkipOffer(double level);
    static AdPlacement ShopFreeHint();
    // Interstitials.
    static AdPlacement HudFail();
    static AdPlacement ResultNext(double passed);
    static AdPlacement LastLevel(double level);
    static AdPlacement StageList();
};

}  // namespace game
