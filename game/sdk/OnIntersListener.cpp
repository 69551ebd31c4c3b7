#include "game/sdk/OnIntersListener.h"

#include "game/sdk/CurrentInstance.h"

namespace game {

namespace {
using Instances = CurrentInstance<OnIntersListener>;
}  // namespace

OnIntersListener::OnIntersListener(HandlerSlot<>::Fn handler)
    : JavaProxy(JavaInterface), result(std::move(handler)) {
    Bind("onClosed", {}, [this](const std::vector<eng::JavaValue>&) { onClosed(); });
    Instances::Set(this);
}

OnIntersListener::~OnIntersListener() {
    Instances::Clear(this);
}

void OnIntersListener::onClosed() {
    result.Invoke();
}

void OnIntersListener::onIosResult() {
    Instances::With([](OnIntersListener& l) { l.onClosed(); });
}

OnIntersListener* OnIntersListener::Current() {
    return Instances::Get();
}

}  // namespace game
