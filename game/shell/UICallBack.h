#pragma once
// A screen part that runs a stored callback when its button is clicked, and keeps the design size,
// centred, on tablets whenever it becomes active. The screen manager stores the callback of a
// screen opened with one. Prefab field: "btnCallback" (object path of the button).
#include <functional>

#include "engine/ui/Button.h"
#include "game/Game.h"
#include "game/levels/IAdaptiveEvent.h"

namespace game {

class UICallBack : public IAdaptiveEvent {
public:
    Handle<Button> btnCallback;
    std::function<void()> callback;

    void Load(const Fields& f) override;
    void RemapRefs(const CloneMap& map) override;

protected:
    void OnEnable() override;
    void Start() override;
};

}  // namespace game
