#pragma once
// An interstitial advert has closed.
#include "engine/bridge/JavaProxy.h"
#include "game/sdk/HandlerSlot.h"

namespace game {

class OnIntersListener : public eng::JavaProxy {
public:
    static constexpr const char* JavaInterface = "com.talvik.sdk.TalvikGate$OnInterstitialListener";

    explicit OnIntersListener(HandlerSlot<>::Fn handler);
    ~OnIntersListener() override;

    HandlerSlot<> result;

    void onClosed();
    static void onIosResult();
    static OnIntersListener* Current();
};

}  // namespace game
