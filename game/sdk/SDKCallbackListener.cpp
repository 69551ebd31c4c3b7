#include "game/sdk/SDKCallbackListener.h"

#include "game/sdk/CurrentInstance.h"

namespace game {

namespace {
using T = eng::JavaValue::Type;
using Instances = CurrentInstance<SDKCallbackListener>;
}  // namespace

SDKCallbackListener::SDKCallbackListener(Slot::Fn handler)
    : JavaProxy(JavaInterface), result(std::move(handler)) {
    Bind("onResult", {T::String, T::Boolean, T::String, T::String},
         [this](const std::vector<eng::JavaValue>& a) {
             onResult(a[0].String(), a[1].Boolean(), a[2].String(), a[3].String());
         });
    Instances::Set(this);
}

SDKCallbackListener::~SDKCallbackListener() {
    Instances::Clear(this);
}

void SDKCallbackListener::onResult(const std::string& adid, bool is_organic, const std::string& network,
                                   const std::string& adgroup) {
    result.Invoke(adid, is_organic, network, adgroup);
}

void SDKCallbackListener::onIosResult(const std::string& adid, bool is_organic, const std::string& network,
                                      const std::string& adgroup) {
    Instances::With([&](SDKCallbackListener& l) { l.onResult(adid, is_organic, network, adgroup); });
}

SDKCallbackListener* SDKCallbackListener::Current() {
    return Instances::Get();
}

}  // namespace game
