#include "game/levels/HollowOutMask.h"

#include <algorithm>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"

namespace game {

void HollowOutMask::Load(const Fields& f) {
    Graphic::Load(f);
    if (f.Has("target")) _target = f.Object("target");
}

void HollowOutMask::RemapRefs(const CloneMap& map) {
    _target = map.Remap(_target);
    _cacheTrans = map.Remap(_cacheTrans);
}

void HollowOutMask::Awake() {
    _cacheTrans = gameObject();
}

void HollowOutMask::Update() {
    _canRefresh = true;
    RefreshView();
}

void HollowOutMask::SetTarget(GameObject* target) {
    _target = target;
    _canRefresh = true;
    RefreshView();
}

void HollowOutMask::RefreshView() {
    if (!_canRefresh) return;
    _canRefresh = false;
    Vec3 lo{0, 0, 0}, hi{0, 0, 0};
    if (_target && _cacheTrans) {
        // The target's bounds seen from the mask, whatever lies between them.
        Vec2 world[4];
        _target->transform().GetWorldCorners(world);
        const Affine toMask = _cacheTrans->transform().WorldToLocal();
        Vec2 a = toMask.Apply(world[0]), b = a;
        for (Vec2 w : world) {
            const Vec2 p = toMask.Apply(w);
            a = {std::min(a.x, p.x), std::min(a.y, p.y)};
            b = {std::max(b.x, p.x), std::max(b.y, p.y)};
        }
        lo = {a.x, a.y, 0};
        hi = {b.x, b.y, 0};
    }
    if (lo != _targetMin || hi != _targetMax) {
        _targetMin = lo;
        _targetMax = hi;
        SetVerticesDirty();
    }
}

bool HollowOutMask::IsRaycastLocationValid(Vec2 screenPoint) const {
    if (!_target) return true;
    return !_target->transform().ContainsWorldPoint(screenPoint);
}

void HollowOutMask::PopulateMesh(std::vector<MeshPart>& parts) {
    const Vec3 zero{0, 0, 0};
    if (_targetMin == zero && _targetMax == zero) {
        Graphic::PopulateMesh(parts);
        return;
    }
    parts.resize(1);
    parts[0].texture = nullptr;
    VertexHelper& vh = parts[0].mesh;
    vh.Clear();
    const Vec2 size = transform().size();
    const Vec2 pv = transform().pivot;
    const float w = size.x, h = size.y;
    const Vec2 outer[4] = {{-pv.x * w, (1 - pv.y) * h},
                           {(1 - pv.x) * w, (1 - pv.y) * h},
                           {(1 - pv.x) * w, -pv.y * h},
                           {-pv.x * w, -pv.y * h}};
    const Vec2 inner[4] = {{_targetMin.x, _targetMax.y},
                           {_targetMax.x, _targetMax.y},
                           {_targetMax.x, _targetMin.y},
                           {_targetMin.x, _targetMin.y}};
    for (Vec2 p : outer) vh.AddVert(p, color, {0, 0});
    for (Vec2 p : inner) vh.AddVert(p, color, {0, 0});
    const int tris[8][3] = {{4, 0, 1}, {4, 1, 5}, {5, 1, 2}, {5, 2, 6},
                            {6, 2, 3}, {6, 3, 7}, {7, 3, 0}, {7, 0, 4}};
    for (const auto& t : tris) vh.AddTriangle(t[0], t[1], t[2]);
}

}  // namespace game
