#pragma once
// A full-rect mask with a rectangular opening that follows a target: it draws everywhere but the
// target's rectangle and, as a raycast filter, takes input everywhere but there, so a tap inside
// the opening reaches what lies below. Without a target it covers and takes its whole rect.
// Prefab field "target" (object path).
#include "engine/core/Math.h"
#include "engine/ui/Graphic.h"
#include "game/Game.h"

namespace game {

class HollowOutMask : public Graphic, public ICanvasRaycastFilter {
public:
    Handle<GameObject> _target;
    Vec3 _targetMin, _targetMax;  // the opening's corners in the mask's local space
    bool _canRefresh = true;
    Handle<GameObject> _cacheTrans;

    void SetTarget(GameObject* target);
    bool IsRaycastLocationValid(Vec2 screenPoint) const override;
    void PopulateMesh(std::vector<MeshPart>& parts) override;

    void Load(const Fields& f) override;
    void RemapRefs(const CloneMap& map) override;

protected:
    void Awake() override;
    void Update() override;

private:
    void RefreshView();
};

}  // namespace game
