#pragma once
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace eng {
class GameObject;
}

namespace game {

// Closes a spotlight overlay onto a target: the material's hole shrinks from `from` to `to`
// screen pixels around the target's centre.
class DemoSpotlight : public eng::Component {
public:
    void Load(const eng::Fields& f) override;
    void RemapRefs(const eng::CloneMap& map) override;

protected:
    void Start() override;
    void Update() override;

private:
    eng::Handle<eng::GameObject> target;
    float from = 1400, to = 170, duration = 1.2f;
};

}  // namespace game
