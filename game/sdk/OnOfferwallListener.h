#pragma once
// The offerwall has closed.
#include "engine/bridge/JavaProxy.h"
#include "game/sdk/HandlerSlot.h"

namespace game {

class OnOfferwallListener : public eng::JavaProxy {
public:
    static constexpr const char* JavaInterface = "com.talvik.sdk.TalvikGate$OnOfferwallListener";

    explicit OnOfferwallListener(HandlerSlot<>::Fn handler);

    HandlerSlot<> callbackClosed;

    void onClosed();
};

}  // namespace game
