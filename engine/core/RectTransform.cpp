#include "engine/core/RectTransform.h"

#include "engine/core/GameObject.h"

namespace eng {

RectTransform* RectTransform::parent() const {
    GameObject* p = owner_ ? owner_->parent() : nullptr;
    return p ? &p->transform() : nullptr;
}

Vec2 RectTransform::ParentSize() const {
    RectTransform* p = parent();
    return p ? p->size() : Vec2{0, 0};
}

Vec2 RectTransform::ParentMin() const {
    RectTransform* p = parent();
    return p ? p->rect().min() : Vec2{0, 0};
}

Vec2 RectTransform::size() const {
    return ParentSize() * (anchorMax - anchorMin) + sizeDelta;
}

Rect RectTransform::rect() const {
    Vec2 s = size();
    return {-pivot.x * s.x, -pivot.y * s.y, s.x, s.y};
}

void RectTransform::SetSize(Vec2 s) {
    sizeDelta = s - ParentSize() * (anchorMax - anchorMin);
}

void RectTransform::Set(Vec2 aMin, Vec2 aMax, Vec2 piv, Vec2 pos, Vec2 sd) {
    anchorMin = aMin;
    anchorMax = aMax;
    pivot = piv;
    anchoredPosition = pos;
    sizeDelta = sd;
}

void RectTransform::Stretch() {
    Set({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
}

Vec3 RectTransform::localPosition() const {
    Vec2 ps = ParentSize();
    Vec2 ref = ParentMin() + ps * anchorMin + ps * ((anchorMax - anchorMin) * pivot);
    Vec2 p = ref + anchoredPosition;
    return {p.x, p.y, localZ};
}

void RectTransform::SetLocalPosition(Vec3 p) {
    Vec2 ps = ParentSize();
    Vec2 ref = ParentMin() + ps * anchorMin + ps * ((anchorMax - anchorMin) * pivot);
    anchoredPosition = p.xy() - ref;
    localZ = p.z;
}

Affine RectTransform::LocalMatrix() const {
    return Affine::TRS(localPosition().xy(), localRotation, {localScale.x, localScale.y});
}

Affine RectTransform::LocalToWorld() const {
    Affine m = LocalMatrix();
    for (RectTransform* p = parent(); p; p = p->parent()) m = p->LocalMatrix() * m;
    return m;
}

Vec3 RectTransform::position() const {
    Vec2 w = LocalToWorld().Apply({0, 0});
    float z = localZ;
    for (RectTransform* p = parent(); p; p = p->parent()) z += p->localZ;
    return {w.x, w.y, z};
}

void RectTransform::SetPosition(Vec3 world) {
    RectTransform* p = parent();
    Vec2 local = p ? p->InverseTransformPoint(world.xy()) : world.xy();
    float z = world.z;
    for (RectTransform* q = p; q; q = q->parent()) z -= q->localZ;
    SetLocalPosition({local.x, local.y, z});
}

Vec3 RectTransform::lossyScale() const {
    Vec3 s = localScale;
    for (RectTransform* p = parent(); p; p = p->parent()) {
        s.x *= p->localScale.x;
        s.y *= p->localScale.y;
        s.z *= p->localScale.z;
    }
    return s;
}

float RectTransform::eulerZ() const {
    float r = localRotation;
    for (RectTransform* p = parent(); p; p = p->parent()) r += p->localRotation;
    return r;
}

void RectTransform::GetWorldCorners(Vec2 out[4]) const {
    Affine m = LocalToWorld();
    Rect r = rect();
    out[0] = m.Apply({r.x, r.y});
    out[1] = m.Apply({r.x, r.y + r.height});
    out[2] = m.Apply({r.x + r.width, r.y + r.height});
    out[3] = m.Apply({r.x + r.width, r.y});
}

Rect RectTransform::WorldRect() const {
    return LocalToWorld().Bounds(rect());
}

}  // namespace eng
