#pragma once
// The SDK's start-up report: advertising id, organic install or not, attribution network and ad group.
#include <string>

#include "engine/bridge/JavaProxy.h"
#include "game/sdk/HandlerSlot.h"

namespace game {

class SDKCallbackListener : public eng::JavaProxy {
public:
    static constexpr const char* JavaInterface = "com.talvik.sdk.TalvikGate$TalvikGateListener";
    using Slot = HandlerSlot<const std::string&, bool, const std::string&, const std::string&>;

    explicit SDKCallbackListener(Slot::Fn handler);
    ~SDKCallbackListener() override;

    Slot result;

    void onResult(const std::string& adid, bool is_organic, const std::string& network,
                  const std::string& adgroup);
    // iOS entry point: to the current instance's onResult.
    static void onIosResult(const std::string& adid, bool is_organic, const std::string& network,
                            const std::string& adgroup);
    static SDKCallbackListener* Current();
};

}  // namespace game
