#pragma once
// A purchase's outcome: onPayed after a completed purchase, onError on any failure or cancel.
#include <cstdint>
#include <string>

#include "engine/bridge/JavaProxy.h"
#include "game/sdk/HandlerSlot.h"

namespace game {

class OnPayListener : public eng::JavaProxy {
public:
    static constexpr const char* JavaInterface = "com.talvik.sdk.TalvikGate$OnPayListener";
    using PayedSlot = HandlerSlot<const std::string&, const std::string&>;
    using ErrorSlot = HandlerSlot<int32_t, const std::string&>;

    OnPayListener(PayedSlot::Fn onPayed, ErrorSlot::Fn onError);
    ~OnPayListener() override;

    PayedSlot callbackOnPayed;
    ErrorSlot callbackOnError;

    void onPayed(const std::string& orderCode, const std::string& productId);
    void onError(int32_t errorCode, const std::string& errorMsg);
    // Order code "-2" is an error with the product id as message; anything else a purchase.
    static void onIosResult(const std::string& orderCode, const std::string& productId);
    static OnPayListener* Current();
};

}  // namespace game
