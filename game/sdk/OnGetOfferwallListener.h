#pragma once
// Credits earned on the offerwall.
#include <cstdint>

#include "engine/bridge/JavaProxy.h"
#include "game/sdk/HandlerSlot.h"

namespace game {

class OnGetOfferwallListener : public eng::JavaProxy {
public:
    static constexpr const char* JavaInterface = "com.talvik.sdk.TalvikGate$OnGetOfferwallListener";

    explicit OnGetOfferwallListener(HandlerSlot<int32_t>::Fn handler);

    HandlerSlot<int32_t> callbackCredited;

    void onCredited(int32_t credits);
};

}  // namespace game
