#include "game/sdk/CashoutCallbackListener.h"

#include "game/sdk/CurrentInstance.h"

namespace game {

namespace {
using T = eng::JavaValue::Type;
using Instances = CurrentInstance<CashoutCallbackListener>;
}  // namespace

CashoutCallbackListener::CashoutCallbackListener(HandlerSlot<bool>::Fn handler)
    : JavaProxy(JavaInterface), result(std::move(handler)) {
    Bind("onResult", {T::Boolean},
         [this](const std::vector<eng::JavaValue>& a) { onResult(a[0].Boolean()); });
    Instances::Set(this);
}

CashoutCallbackListener::~CashoutCallbackListener() {
    Instances::Clear(this);
}

void CashoutCallbackListener::onResult(bool isok) {
    result.Invoke(isok);
}

void CashoutCallbackListener::onIosResult(bool isok) {
    Instances::With([isok](CashoutCallbackListener& l) { l.onResult(isok); });
}

CashoutCallbackListener* CashoutCallbackListener::Current() {
    return Instances::Get();
}

}  // namespace game
