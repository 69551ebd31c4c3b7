#pragma once
// A sign-in's outcome: onSuccess with the account's stable user id, or onFail.
#include <cstdint>
#include <string>

#include "engine/bridge/JavaProxy.h"
#include "game/sdk/HandlerSlot.h"

namespace game {

class OnLoginListener : public eng::JavaProxy {
public:
    static constexpr const char* JavaInterface = "com.talvik.sdk.TalvikGate$OnLoginCallback";
    using Slot = HandlerSlot<int32_t, const std::string&>;

    OnLoginListener(Slot::Fn onSuccess, Slot::Fn onFail);
    ~OnLoginListener() override;

    Slot callbackOnSucess;
    Slot callbackOnFail;
    // The same success with the SDK's proof of the account: a secret only the account's owner can
    // produce (empty from an SDK that gives none).
    using SignedInSlot = HandlerSlot<int32_t, const std::string&, const std::string&>;
    SignedInSlot callbackOnSignedIn;

    void onSuccess(int32_t code, const std::string& uid);
    void onSuccess(int32_t code, const std::string& uid, const std::string& proof);
    void onFail(int32_t code, const std::string& error);
    // Code 1 is a success; anything else a failure.
    static void onIosResult(int32_t code, const std::string& uid);
    static OnLoginListener* Current();
};

}  // namespace game
