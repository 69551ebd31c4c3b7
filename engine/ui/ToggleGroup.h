#pragma once
// Keeps at most one of its toggles on (exactly one unless allowSwitchOff). Toggles join it while
// they are enabled.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace eng {

class Toggle;

class ToggleGroup : public Component {
public:
    bool allowSwitchOff = false;

    ToggleGroup() = default;
    // The clone's toggles join it as they are enabled.
    ToggleGroup(const ToggleGroup& o) : Component(o), allowSwitchOff(o.allowSwitchOff) {}

    void RegisterToggle(Toggle* t);
    void UnregisterToggle(Toggle* t);
    // Turns every other toggle off (notifying them when notify).
    void NotifyToggleOn(Toggle* t, bool notify = true);
    bool AnyTogglesOn() const;
    std::vector<Toggle*> ActiveToggles() const;
    std::vector<Toggle*> toggles() const;
    // Turns them all off, allowSwitchOff or not.
    void SetAllTogglesOff(bool notify = true);
    // Without allowSwitchOff one toggle must be on: the first when none is; at most one stays on.
    void EnsureValidState();

    void Load(const Fields& f) override;

protected:
    void Start() override { EnsureValidState(); }

private:
    void Prune();
    mutable std::vector<Handle<Toggle>> toggles_;
};

}  // namespace eng
