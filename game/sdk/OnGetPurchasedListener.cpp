#include "game/sdk/OnGetPurchasedListener.h"

#include "game/sdk/CurrentInstance.h"

namespace game {

namespace {
using T = eng::JavaValue::Type;
using Instances = CurrentInstance<OnGetPurchasedListener>;
}  // namespace

OnGetPurchasedListener::OnGetPurchasedListener(HandlerSlot<bool>::Fn handler)
    : JavaProxy(JavaInterface), result(std::move(handler)) {
    Bind("onResult", {T::Boolean},
         [this](const std::vector<eng::JavaValue>& a) { onResult(a[0].Boolean()); });
    Instances::Set(this);
}

OnGetPurchasedListener::~OnGetPurchasedListener() {
    Instances::Clear(this);
}

void OnGetPurchasedListener::onResult(bool isok) {
    result.Invoke(isok);
}

void OnGetPurchasedListener::onIosResult(bool isok) {
    Instances::With([isok](OnGetPurchasedListener& l) { l.onResult(isok); });
}

OnGetPurchasedListener* OnGetPurchasedListener::Current() {
    return Instances::Get();
}

}  // namespace game
