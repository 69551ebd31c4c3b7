#pragma once
// The cash-out offers, sent by the SDK as a JSON array.
#include <string>
#include <vector>

#include "engine/bridge/JavaProxy.h"
#include "game/sdk/CashOutData.h"
#include "game/sdk/HandlerSlot.h"

namespace game {

class GetGoldCashOutListener : public eng::JavaProxy {
public:
    static constexpr const char* JavaInterface = "com.talvik.sdk.TalvikGate$OnGetGoldCashOutListener";
    using Slot = HandlerSlot<const std::vector<CashOutData>&>;

    explicit GetGoldCashOutListener(Slot::Fn handler);
    ~GetGoldCashOutListener() override;

    Slot rd;

    // Text that is no JSON array of offers is logged and reaches no handler.
    void onResult(const std::string& result);
    static void onIosResult(const std::string& result);
    static GetGoldCashOutListener* Current();
};

}  // namespace game
