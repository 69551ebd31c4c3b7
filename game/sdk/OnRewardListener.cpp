#include "game/sdk/OnRewardListener.h"

#include "game/sdk/CurrentInstance.h"

namespace game {

namespace {
using T = eng::JavaValue::Type;
using Instances = CurrentInstance<OnRewardListener>;
}  // namespace

OnRewardListener::OnRewardListener(HandlerSlot<double>::Fn handler)
    : JavaProxy(JavaInterface), resultReward(std::move(handler)), hasRevenue(true) {
    Bind("onReward", {}, [this](const std::vector<eng::JavaValue>&) { onReward(); });
    Bind("onReward", {T::Double}, [this](const std::vector<eng::JavaValue>& a) { onReward(a[0].Double()); });
    Instances::Set(this);
}

OnRewardListener::~OnRewardListener() {
    Instances::Clear(this);
}

void OnRewardListener::onReward() {
    result.Invoke();
}

void OnRewardListener::onReward(double revenue) {
    resultReward.Invoke(revenue);
}

void OnRewardListener::onIosResult() {
    Instances::With([](OnRewardListener& l) {
        if (!l.result.empty()) l.onReward();
    });
}

void OnRewardListener::onIosResult(double revenue) {
    Instances::With([revenue](OnRewardListener& l) {
        if (!l.resultReward.empty()) l.onReward(revenue);
    });
}

OnRewardListener* OnRewardListener::Current() {
    return Instances::Get();
}

}  // namespace game
