#pragma once
// Every GameObject has one: the UI rectangle model (anchors, pivot, size, anchored position) plus
// local scale and z rotation. Positions are in the parent's space, with the parent's pivot at the
// origin; world space is screen pixels, y up. Nothing is cached: getters walk up the parents, which
// stays cheap at UI depths and is never stale.
#include "engine/core/Math.h"

namespace eng {

class GameObject;

class RectTransform {
public:
    explicit RectTransform(GameObject* owner) : owner_(owner) {}
    RectTransform(const RectTransform&) = delete;
    // Copies the layout values; the owner stays.
    RectTransform& operator=(const RectTransform& o) {
        anchorMin = o.anchorMin;
        anchorMax = o.anchorMax;
        pivot = o.pivot;
        anchoredPosition = o.anchoredPosition;
        sizeDelta = o.sizeDelta;
        localScale = o.localScale;
        localRotation = o.localRotation;
        localZ = o.localZ;
        return *this;
    }

    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0, 0};
    Vec2 sizeDelta{100, 100};
    Vec3 localScale{1, 1, 1};
    float localRotation = 0;  // degrees about z
    float localZ = 0;

    GameObject* gameObject() const { return owner_; }
    RectTransform* parent() const;

    // The rectangle's size and its local rectangle around the pivot.
    Vec2 size() const;
    Rect rect() const;
    // Sets sizeDelta so that the size becomes the given one under the current anchors.
    void SetSize(Vec2 size);
    // Anchors, pivot, position and size in one call; the shape prefabs and code use most.
    void Set(Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 anchoredPosition, Vec2 sizeDelta);
    void Stretch();  // fill the parent

    Vec3 localPosition() const;
    void SetLocalPosition(Vec3 p);
    Vec3 position() const;  // world position of the pivot
    void SetPosition(Vec3 world);
    Vec3 lossyScale() const;
    float eulerZ() const;  // world rotation in degrees

    Affine LocalMatrix() const;
    Affine LocalToWorld() const;
    Affine WorldToLocal() const { return LocalToWorld().Inverse(); }
    Vec2 TransformPoint(Vec2 local) const { return LocalToWorld().Apply(local); }
    Vec2 InverseTransformPoint(Vec2 world) const { return WorldToLocal().Apply(world); }
    // Corners in world space: bottom-left, top-left, top-right, bottom-right.
    void GetWorldCorners(Vec2 out[4]) const;
    // Axis-aligned bounds of the world corners.
    Rect WorldRect() const;
    bool ContainsWorldPoint(Vec2 world) const { return rect().Contains(InverseTransformPoint(world)); }

private:
    Vec2 ParentSize() const;
    Vec2 ParentMin() const;
    GameObject* owner_;
};

}  // namespace eng
