#pragma once
// Never called: GetPurchased makes no Java call.
#include "engine/bridge/JavaProxy.h"
#include "game/sdk/HandlerSlot.h"

namespace game {

class OnGetPurchasedListener : public eng::JavaProxy {
public:
    static constexpr const char* JavaInterface = "com.talvik.sdk.TalvikGate$OnGetPurchasedListener";

    explicit OnGetPurchasedListener(HandlerSlot<bool>::Fn handler);
    ~OnGetPurchasedListener() override;

    HandlerSlot<bool> result;

    void onResult(bool isok);
    static void onIosResult(bool isok);
    static OnGetPurchasedListener* Current();
};

}  // namespace game
