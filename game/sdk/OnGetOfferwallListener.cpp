#include "game/sdk/OnGetOfferwallListener.h"

namespace game {

OnGetOfferwallListener::OnGetOfferwallListener(HandlerSlot<int32_t>::Fn handler)
    : JavaProxy(JavaInterface), callbackCredited(std::move(handler)) {
    Bind("onCredited", {eng::JavaValue::Type::Int},
         [this](const std::vector<eng::JavaValue>& a) { onCredited(a[0].Int()); });
}

void OnGetOfferwallListener::onCredited(int32_t credits) {
    callbackCredited.Invoke(credits);
}

}  // namespace game
