#include "game/sdk/OnPayListener.h"

#include "game/sdk/CurrentInstance.h"

namespace game {

namespace {
using T = eng::JavaValue::Type;
using Instances = CurrentInstance<OnPayListener>;
}  // namespace

OnPayListener::OnPayListener(PayedSlot::Fn onPayedFn, ErrorSlot::Fn onErrorFn)
    : JavaProxy(JavaInterface), callbackOnPayed(std::move(onPayedFn)), callbackOnError(std::move(onErrorFn)) {
    Bind("onPayed", {T::String, T::String},
         [this](const std::vector<eng::JavaValue>& a) { onPayed(a[0].String(), a[1].String()); });
    Bind("onError", {T::Int, T::String},
         [this](const std::vector<eng::JavaValue>& a) { onError(a[0].Int(), a[1].String()); });
    Instances::Set(this);
}

OnPayListener::~OnPayListener() {
    Instances::Clear(this);
}

void OnPayListener::onPayed(const std::string& orderCode, const std::string& productId) {
    callbackOnPayed.Invoke(orderCode, productId);
}

void OnPayListener::onError(int32_t errorCode, const std::string& errorMsg) {
    callbackOnError.Invoke(errorCode, errorMsg);
}

void OnPayListener::onIosResult(const std::string& orderCode, const std::string& productId) {
    Instances::With([&](OnPayListener& l) {
        if (orderCode == "-2")
            l.onError(-2, productId);
        else
            l.onPayed(orderCode, productId);
    });
}

OnPayListener* OnPayListener::Current() {
    return Instances::Get();
}

}  // namespace game
