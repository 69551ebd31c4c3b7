#pragma once
// Whether a cash-out request succeeded.
#include "engine/bridge/JavaProxy.h"
#include "game/sdk/HandlerSlot.h"

namespace game {

class CashoutCallbackListener : public eng::JavaProxy {
public:
    static constexpr const char* JavaInterface = "com.talvik.sdk.TalvikGate$TalvikCashoutListener";

    explicit CashoutCallbackListener(HandlerSlot<bool>::Fn handler);
    ~CashoutCallbackListener() override;

    HandlerSlot<bool> result;

    void onResult(bool isok);
    static void onIosResult(bool isok);
    static CashoutCallbackListener* Current();
};

}  // namespace game
