#include "game/boards/SlotStrip.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"

namespace game {

namespace {

constexpr float kPad = 8;        // from the strip's ends to the first and last slot
constexpr float kMinGap = 8;     // between slots
constexpr float kMaxGap = 0.6f;  // of a slot's width, when few slots spread over a wide strip
constexpr float kMaxGrow = 1.2f;
constexpr float kPulse = 1.2f;  // a found slot's pulse, which must stay inside the strip

}  // namespace

SlotStrip::SlotStrip(GameObject* viewport, GameObject* grid, ScrollRect* scroll)
    : viewport_(viewport), grid_(grid), scroll_(scroll) {
    if (!grid) return;
    group_ = Handle<HorizontalLayoutGroup>(grid->GetComponent<HorizontalLayoutGroup>());
    if (GameObject* first = Slot(0)) slotWidth_ = first->transform().rect().width;
}

GameObject* SlotStrip::Slot(int index) const {
    if (!grid_ || index < 0) return nullptr;
    for (int i = 0, n = 0; i < grid_->childCount(); ++i) {
        GameObject* c = grid_->GetChild(i);
        if (!c->activeSelf()) continue;
        if (n++ == index) return c;
    }
    return nullptr;
}

int SlotStrip::SlotCount() const {
    int n = 0;
    for (int i = 0; grid_ && i < grid_->childCount(); ++i) n += grid_->GetChild(i)->activeSelf();
    return n;
}

void SlotStrip::Layout() {
    if (!viewport_ || !grid_ || !group_ || !(slotWidth_ > 0)) return;
    const Rect view = viewport_->transform().rect();
    const int n = SlotCount();
    if (n == 0 || (std::fabs(view.width - laidWidth_) < 0.5f && n == laidCount_)) return;
    laidWidth_ = view.width;
    laidCount_ = n;

    const float s = slotWidth_, count = static_cast<float>(n);
    const float need = 2 * kPad + count * s + (count - 1) * kMinGap;
    float scale = 1, gap = kMinGap, pad = kPad;
    overflow_ = need > view.width;
    if (!overflow_) {
        // Room to spare: the slots grow as far as the strip's height allows, then spread.
        const float tallest = view.height / (kPulse * s);
        scale = std::clamp(view.width / need, 1.f, std::max(1.f, std::min(kMaxGrow, tallest)));
        const float width = view.width / scale;
        gap = n > 1 ? std::min((width - 2 * kPad - count * s) / (count - 1), kMaxGap * s) : 0;
        pad = (width - count * s - (count - 1) * gap) / 2;
    } else {
        // Whole slots as far as they go, then part of the next one at the edge.
        const float room = view.width - kPad - kPeek * s;
        const float whole = std::max(1.f, std::floor(room / (s + kMinGap)));
        gap = std::max(kMinGap, room / whole - s);
    }
    group_->spacing = gap;
    group_->padding.left = group_->padding.right = pad;
    group_->childForceExpandWidth = false;
    RectTransform& t = grid_->transform();
    t.localScale = {scale, scale, 1};
    t.sizeDelta.x = 2 * pad + count * s + (count - 1) * gap;
    // The strip's new extent: keep the slots where the strip can show them.
    const float lowest = std::min(0.f, view.width - t.sizeDelta.x * scale);
    t.anchoredPosition.x = std::clamp(t.anchoredPosition.x, lowest, 0.f);
}

bool SlotStrip::Edges(int index, float& left, float& right) const {
    GameObject* slot = Slot(index);
    if (!slot || !viewport_) return false;
    // The slot's resting size: a found slot's pulse must not count.
    const Rect r = slot->transform().rect();
    const RectTransform& v = viewport_->transform();
    const RectTransform& g = grid_->transform();
    const Affine toView = v.WorldToLocal() * g.LocalToWorld();
    const Vec2 centre = toView.Apply(slot->transform().localPosition().xy());
    const float half = r.width * g.localScale.x / 2;
    left = centre.x - half - v.rect().x;
    right = centre.x + half - v.rect().x;
    return true;
}

bool SlotStrip::WhollyInView(int index) const {
    float left = 0, right = 0;
    if (!Edges(index, left, right)) return false;
    const float width = viewport_->transform().rect().width;
    return left >= -0.5f && right <= width + 0.5f;
}

void SlotStrip::ScrollIntoView(int index, float seconds) {
    float left = 0, right = 0;
    if (!Edges(index, left, right)) return;
    const float width = viewport_->transform().rect().width;
    const float scale = grid_->transform().localScale.x;
    const float gap = group_ ? group_->spacing : kMinGap;
    const int n = SlotCount();
    // The neighbour beyond the slot peeks when there is one; the strip's end shows its padding.
    const float after = index + 1 < n ? (gap + kPeek * slotWidth_) * scale : kPad * scale;
    const float before = index > 0 ? (gap + kPeek * slotWidth_) * scale : kPad * scale;
    if (right > width + 0.5f)
        ScrollBy(width - after - right, seconds);
    else if (left < -0.5f)
        ScrollBy(before - left, seconds);
}

void SlotStrip::ScrollToFront(int index, float seconds) {
    float left = 0, right = 0;
    if (!Edges(index, left, right)) return;
    const float scale = grid_->transform().localScale.x;
    const float gap = group_ ? group_->spacing : kMinGap;
    const float before = index > 0 ? (gap + kPeek * slotWidth_) * scale : kPad * scale;
    ScrollBy(before - left, seconds);
}

void SlotStrip::ScrollBy(float shift, float seconds) {
    if (!grid_ || !viewport_) return;
    RectTransform& t = grid_->transform();
    const float width = viewport_->transform().rect().width;
    const float lowest = std::min(0.f, width - t.sizeDelta.x * t.localScale.x);
    const float to = std::clamp(t.anchoredPosition.x + shift, lowest, 0.f);
    if (std::fabs(to - t.anchoredPosition.x) < 0.5f) return;
    if (scroll_) scroll_->StopMovement();
    Tweens::Kill(grid_.get());
    const float local = t.localPosition().x + (to - t.anchoredPosition.x);
    if (seconds > 0)
        Tweens::LocalMoveX(grid_.get(), local, seconds);
    else
        t.anchoredPosition.x = to;
}

}  // namespace game
