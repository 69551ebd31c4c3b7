#pragma once
// A two-state picture for a toggle: On shows exactly while the toggle is on, Off exactly while it
// is off; either may be left out. Prefab fields: "On", "Off" (object paths of the two graphics).
#include "engine/ui/Graphic.h"
#include "engine/ui/Toggle.h"
#include "game/Game.h"

namespace game {

class UniversalToggle : public Component {
public:
    Handle<Graphic> On;
    Handle<Graphic> Off;
    Handle<Toggle> toggleSelf;  // the toggle on the same object

    void Load(const Fields& f) override;
    void RemapRefs(const CloneMap& map) override;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void Apply(bool isOn);
    int listener_ = 0;
};

}  // namespace game
