#include "game/sdk/OnOfferwallListener.h"

namespace game {

OnOfferwallListener::OnOfferwallListener(HandlerSlot<>::Fn handler)
    : JavaProxy(JavaInterface), callbackClosed(std::move(handler)) {
    Bind("onClosed", {}, [this](const std::vector<eng::JavaValue>&) { onClosed(); });
}

void OnOfferwallListener::onClosed() {
    callbackClosed.Invoke();
}

}  // namespace game
