#include "game/sdk/GetGoldCashOutListener.h"

#include "engine/core/Log.h"
#include "game/sdk/CurrentInstance.h"
#include "game/sdk/Response.h"

namespace game {

namespace {
using T = eng::JavaValue::Type;
using Instances = CurrentInstance<GetGoldCashOutListener>;
}  // namespace

GetGoldCashOutListener::GetGoldCashOutListener(Slot::Fn handler)
    : JavaProxy(JavaInterface), rd(std::move(handler)) {
    Bind("onResult", {T::String}, [this](const std::vector<eng::JavaValue>& a) { onResult(a[0].String()); });
    Instances::Set(this);
}

GetGoldCashOutListener::~GetGoldCashOutListener() {
    Instances::Clear(this);
}

void GetGoldCashOutListener::onResult(const std::string& result) {
    auto response = ParseCashOutResponse("{ \"list\": " + result + "}");
    if (!response) {
        eng::Log::Error("GetGoldCashOutListener.onResult: the offers are no JSON array; no handler called");
        return;
    }
    rd.Invoke(response->list);
}

void GetGoldCashOutListener::onIosResult(const std::string& result) {
    Instances::With([&](GetGoldCashOutListener& l) { l.onResult(result); });
}

GetGoldCashOutListener* GetGoldCashOutListener::Current() {
    return Instances::Get();
}

}  // namespace game
