#include "engine/ui/ScrollRect.h"

#include <cmath>
#include <limits>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace eng {

namespace {

float& At(Vec2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}
float At(const Vec2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}

// How far an over-stretched edge follows the finger: less and less the further it goes.
float RubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0) return 0;
    float s = overStretching < 0 ? -1.f : 1.f;
    return (1 - (1 / ((std::fabs(overStretching) * 0.55f / viewSize) + 1))) * viewSize * s;
}

// A critically damped spring towards target, as animation tools commonly use it.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.f / smoothTime;
    float x = omega * dt;
    float e = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float originalTo = target;
    target = current - change;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * e;
    float out = target + (change + temp) * e;
    if ((originalTo - current > 0) == (out > originalTo)) {
        out = originalTo;
        velocity = (out - originalTo) / dt;
    }
    return out;
}

}  // namespace

RectTransform* ScrollRect::viewRect() const {
    if (GameObject* v = viewport.get()) return &v->transform();
    return gameObject() ? &transform() : nullptr;
}

RectTransform* ScrollRect::contentRect() const {
    GameObject* c = content.get();
    if (!c || c == gameObject() || c == viewport.get()) return nullptr;
    return &c->transform();
}

Vec2 ScrollRect::ParentToView(Vec2 v) const {
    RectTransform* c = contentRect();
    RectTransform* p = c ? c->parent() : nullptr;
    Vec2 world = p ? p->LocalToWorld().ApplyVector(v) : v;
    return viewRect()->WorldToLocal().ApplyVector(world);
}

Vec2 ScrollRect::ViewToParent(Vec2 v) const {
    RectTransform* c = contentRect();
    RectTransform* p = c ? c->parent() : nullptr;
    Vec2 world = viewRect()->LocalToWorld().ApplyVector(v);
    return p ? p->WorldToLocal().ApplyVector(world) : world;
}

Vec2 ScrollRect::ContentViewPosition() const {
    RectTransform* c = contentRect();
    if (!c) return {};
    return viewRect()->InverseTransformPoint(c->position().xy());
}

void ScrollRect::SetContentViewPosition(Vec2 viewPos) {
    RectTransform* c = contentRect();
    if (!c) return;
    Vec2 delta = viewPos - ContentViewPosition();
    if (!horizontal) delta.x = 0;
    if (!vertical) delta.y = 0;
    if (delta == Vec2{}) return;
    Vec2 d = ViewToParent(delta);
    if (!std::isfinite(d.x) || !std::isfinite(d.y)) return;
    c->anchoredPosition += d;
}

void ScrollRect::GetBounds(Bounds& view, Bounds& cb) const {
    RectTransform* v = viewRect();
    Rect vr = v->rect();
    view = {vr.min(), vr.max()};
    RectTransform* c = contentRect();
    if (!c) {
        cb = view;
        return;
    }
    Vec2 corners[4];
    c->GetWorldCorners(corners);
    Affine toView = v->WorldToLocal();
    Vec2 lo{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
    Vec2 hi{-lo.x, -lo.y};
    for (Vec2 w : corners) {
        Vec2 p = toView.Apply(w);
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    // Content smaller than the view is padded to the view's size, growing away from its pivot,
    // so a short list rests at its pivot's edge instead of drifting freely.
    Vec2 size = hi - lo, center = (lo + hi) * 0.5f, viewSize = view.size();
    for (int axis = 0; axis < 2; ++axis) {
        float excess = At(viewSize, axis) - At(size, axis);
        if (excess > 0) {
            At(center, axis) -= excess * (At(c->pivot, axis) - 0.5f);
            At(size, axis) = At(viewSize, axis);
        }
    }
    cb = {center - size * 0.5f, center + size * 0.5f};
}

Vec2 ScrollRect::CalculateOffset(const Bounds& view, const Bounds& cb, Vec2 delta) const {
    Vec2 offset;
    if (movementType == MovementType::Unrestricted) return offset;
    Vec2 lo = cb.min + delta, hi = cb.max + delta;
    if (horizontal) {
        float maxOffset = view.max.x - hi.x, minOffset = view.min.x - lo.x;
        if (minOffset < -0.001f)
            offset.x = minOffset;
        else if (maxOffset > 0.001f)
            offset.x = maxOffset;
    }
    if (vertical) {
        float maxOffset = view.max.y - hi.y, minOffset = view.min.y - lo.y;
        if (maxOffset > 0.001f)
            offset.y = maxOffset;
        else if (minOffset < -0.001f)
            offset.y = minOffset;
    }
    return offset;
}

float ScrollRect::horizontalNormalizedPosition() const {
    if (!contentRect()) return 0;
    Bounds view, cb;
    GetBounds(view, cb);
    float hidden = cb.size().x - view.size().x;
    if (hidden <= 0.001f) return view.min.x > cb.min.x ? 1.f : 0.f;
    return (view.min.x - cb.min.x) / hidden;
}

float ScrollRect::verticalNormalizedPosition() const {
    if (!contentRect()) return 0;
    Bounds view, cb;
    GetBounds(view, cb);
    float hidden = cb.size().y - view.size().y;
    if (hidden <= 0.001f) return view.min.y > cb.min.y ? 1.f : 0.f;
    return (view.min.y - cb.min.y) / hidden;
}

void ScrollRect::SetNormalizedPosition(Vec2 p) {
    SetNormalizedAxis(p.x, 0);
    SetNormalizedAxis(p.y, 1);
}

void ScrollRect::SetNormalizedAxis(float value, int axis) {
    RectTransform* c = contentRect();
    if (!c || !std::isfinite(value)) return;
    Bounds view, cb;
    GetBounds(view, cb);
    float hidden = At(cb.size(), axis) - At(view.size(), axis);
    float targetMin = At(view.min, axis) - value * hidden;
    Vec2 delta;
    At(delta, axis) = targetMin - At(cb.min, axis);
    if (std::fabs(At(delta, axis)) <= 0.01f) return;
    Vec2 d = ViewToParent(delta);
    if (!std::isfinite(d.x) || !std::isfinite(d.y)) return;
    // Set directly: a script may place a view along an axis the user cannot drag.
    c->anchoredPosition += d;
    At(velocity_, axis) = 0;
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData&) {
    velocity_ = {};
}

void ScrollRect::OnBeginDrag(PointerEventData& data) {
    if (!IsActive()) return;
    pointerStartCursor_ = viewRect()->InverseTransformPoint(data.position);
    contentStartPos_ = ContentViewPosition();
    dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& data) {
    if (!dragging_ || !IsActive()) return;
    Vec2 cursor = viewRect()->InverseTransformPoint(data.position);
    Vec2 pos = contentStartPos_ + (cursor - pointerStartCursor_);
    Bounds view, cb;
    GetBounds(view, cb);
    Vec2 offset = CalculateOffset(view, cb, pos - ContentViewPosition());
    pos += offset;
    if (movementType == MovementType::Elastic) {
        if (offset.x != 0) pos.x -= RubberDelta(offset.x, view.size().x);
        if (offset.y != 0) pos.y -= RubberDelta(offset.y, view.size().y);
    }
    SetContentViewPosition(pos);
}

void ScrollRect::OnEndDrag(PointerEventData&) {
    dragging_ = false;
}

void ScrollRect::OnScroll(PointerEventData& data) {
    if (!IsActive()) return;
    // A positive delta (the wheel turned away from the user) shows what lies above.
    Vec2 delta{0, -data.scrollDelta};
    if (horizontal && !vertical) delta = {delta.y, 0};
    Vec2 cur = ContentViewPosition();
    Vec2 pos = cur + delta * scrollSensitivity;
    if (movementType == MovementType::Clamped) {
        Bounds view, cb;
        GetBounds(view, cb);
        pos += CalculateOffset(view, cb, pos - cur);
    }
    SetContentViewPosition(pos);
    scrolling_ = true;
}

void ScrollRect::OnEnable() {
    hasPrev_ = false;
    if (content && !contentRect())
        Log::Error("ScrollRect on '" + gameObject()->Path() + "': the content is the viewport itself");
}

void ScrollRect::OnDisable() {
    dragging_ = false;
    scrolling_ = false;
    velocity_ = {};
}

void ScrollRect::Update() {
    if (!contentRect()) return;
    Bounds view, cb;
    GetBounds(view, cb);
    float dt = Time::deltaTime();
    Vec2 offset = CalculateOffset(view, cb, {});
    if (dt > 0) {
        if (!dragging_ && (offset != Vec2{} || velocity_ != Vec2{})) {
            Vec2 cur = ContentViewPosition(), pos = cur;
            for (int axis = 0; axis < 2; ++axis) {
                float& v = At(velocity_, axis);
                if (movementType == MovementType::Elastic && At(offset, axis) != 0) {
                    float smooth = scrolling_ ? elasticity * 3 : elasticity;
                    At(pos, axis) =
                        SmoothDamp(At(cur, axis), At(cur, axis) + At(offset, axis), v, smooth, dt);
                    if (std::fabs(v) < 1) v = 0;
                } else if (inertia) {
                    v *= std::pow(std::clamp(decelerationRate, 0.f, 1.f), dt);
                    if (std::fabs(v) < 1) v = 0;
                    At(pos, axis) += v * dt;
                } else {
                    v = 0;
                }
            }
            if (movementType == MovementType::Clamped) pos += CalculateOffset(view, cb, pos - cur);
            SetContentViewPosition(pos);
        }
        if (dragging_ && inertia && hasPrev_) {
            Vec2 newVelocity = (ContentViewPosition() - prevPos_) / dt;
            velocity_ = Vec2::Lerp(velocity_, newVelocity, std::min(1.f, dt * 10));
        }
    }
    GetBounds(view, cb);
    Vec2 pos = ContentViewPosition();
    bool changed = hasPrev_ && (view != prevView_ || cb != prevContent_ || pos != prevPos_);
    prevView_ = view;
    prevContent_ = cb;
    prevPos_ = pos;
    hasPrev_ = true;
    scrolling_ = false;
    if (changed) onValueChanged.Invoke(normalizedPosition());
}

void ScrollRect::Load(const Fields& f) {
    if (f.Has("content")) content = f.Object("content");
    if (f.Has("viewport")) viewport = f.Object("viewport");
    horizontal = f.Bool("horizontal", horizontal);
    vertical = f.Bool("vertical", vertical);
    if (f.Has("movementType")) {
        std::string m = f.String("movementType");
        if (m == "Unrestricted")
            movementType = MovementType::Unrestricted;
        else if (m == "Elastic")
            movementType = MovementType::Elastic;
        else if (m == "Clamped")
            movementType = MovementType::Clamped;
        else
            f.Fault("ScrollRect: unknown movementType '" + m + "' (Unrestricted, Elastic or Clamped)");
    }
    elasticity = f.Number("elasticity", elasticity);
    inertia = f.Bool("inertia", inertia);
    decelerationRate = f.Number("decelerationRate", decelerationRate);
    scrollSensitivity = f.Number("scrollSensitivity", scrollSensitivity);
}

void ScrollRect::RemapRefs(const CloneMap& map) {
    content = map.Remap(content);
    viewport = map.Remap(viewport);
}

}  // namespace eng
