#include "game/sdk/OnLoginListener.h"

#include "game/sdk/CurrentInstance.h"

namespace game {

namespace {
using T = eng::JavaValue::Type;
using Instances = CurrentInstance<OnLoginListener>;
}  // namespace

OnLoginListener::OnLoginListener(Slot::Fn onSuccessFn, Slot::Fn onFailFn)
    : JavaProxy(JavaInterface),
      callbackOnSucess(std::move(onSuccessFn)),
      callbackOnFail(std::move(onFailFn)) {
    Bind("onSuccess", {T::Int, T::String},
         [this](const std::vector<eng::JavaValue>& a) { onSuccess(a[0].Int(), a[1].String()); });
    Bind("onSuccess", {T::Int, T::String, T::String}, [this](const std::vector<eng::JavaValue>& a) {
        onSuccess(a[0].Int(), a[1].String(), a[2].String());
    });
    Bind("onFail", {T::Int, T::String},
         [this](const std::vector<eng::JavaValue>& a) { onFail(a[0].Int(), a[1].String()); });
    Instances::Set(this);
}

OnLoginListener::~OnLoginListener() {
    Instances::Clear(this);
}

void OnLoginListener::onSuccess(int32_t code, const std::string& uid) {
    onSuccess(code, uid, std::string());
}

void OnLoginListener::onSuccess(int32_t code, const std::string& uid, const std::string& proof) {
    callbackOnSucess.Invoke(code, uid);
    callbackOnSignedIn.Invoke(code, uid, proof);
}

void OnLoginListener::onFail(int32_t code, const std::string& error) {
    callbackOnFail.Invoke(code, error);
}

void OnLoginListener::onIosResult(int32_t code, const std::string& uid) {
    Instances::With([&](OnLoginListener& l) {
        if (code == 1)
            l.onSuccess(1, uid);
        else
            l.onFail(code, uid);
    });
}

OnLoginListener* OnLoginListener::Current() {
    return Instances::Get();
}

}  // namespace game
