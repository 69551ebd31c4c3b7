#pragma once
// A rewarded advert's outcome: onReward(revenue) once, when the player has earned the reward.
#include "engine/bridge/JavaProxy.h"
#include "game/sdk/HandlerSlot.h"

namespace game {

class OnRewardListener : public eng::JavaProxy {
public:
    static constexpr const char* JavaInterface = "com.talvik.sdk.TalvikGate$OnRewardRevListener";

    // Fills resultReward and sets hasRevenue.
    explicit OnRewardListener(HandlerSlot<double>::Fn handler);
    ~OnRewardListener() override;

    HandlerSlot<> result;
    HandlerSlot<double> resultReward;
    bool hasRevenue = false;

    void onReward();                // calls the result slot
    void onReward(double revenue);  // calls the resultReward slot
    // iOS entry points: forward only when the matching slot of the current instance is filled.
    static void onIosResult();
    static void onIosResult(double revenue);
    static OnRewardListener* Current();
};

}  // namespace game
