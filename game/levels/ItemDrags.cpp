#include "game/levels/ItemDrags.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace game {

namespace {

// The pointer's world position is that of its current raycast hit; over nothing, the pointer itself.
Vec3 PointerWorld(const PointerEventData& data) {
    if (data.pointerCurrentRaycast.valid()) return data.pointerCurrentRaycast.worldPosition;
    return Vec3(data.position);
}

}  // namespace

void ItemDrags::Awake() {
    imgSelf = GetComponent<Image>();
}

void ItemDrags::SetData(int32_t newId, IdCallback begin, IdPosCallback end) {
    id = newId;
    BeginCallback = std::move(begin);
    endDragCallback = std::move(end);
    isNomove = false;
    initPos = transform().localPosition();
}

void ItemDrags::SetPointerDown(int32_t newId, IdPosCallback callback) {
    id = newId;
    pointerDownCallback = std::move(callback);
}

void ItemDrags::SetPointerDown(EventCallback callback) {
    pointerEventDataDown = std::move(callback);
}

void ItemDrags::SetDragNoMove(int32_t newId, IdPosCallback callback) {
    id = newId;
    dragNomoveCallback = std::move(callback);
    isNomove = true;
}

void ItemDrags::SetDrag(EventCallback callback) {
    pointerEventDataDrag = std::move(callback);
    isNomove = true;
}

void ItemDrags::SetPointerUp(int32_t newId, IdPosCallback callback) {
    id = newId;
    pointerUpCallback = std::move(callback);
}

void ItemDrags::SetPointerUp(EventCallback callback) {
    pointerEventDataUp = std::move(callback);
}

void ItemDrags::SetClick(std::function<void(Vec3)> callback) {
    clickCallback = std::move(callback);
    isNomove = true;
}

void ItemDrags::SetClamp(Vec3 clamp) {
    PosClamp = clamp;
}

void ItemDrags::SetPress(std::function<void(bool)> callback) {
    PressCallback = std::move(callback);
    isNomove = true;
}

void ItemDrags::SetPress(int32_t newId, std::function<void(int32_t, bool)> callback) {
    id = newId;
    pressCallBack = std::move(callback);
    isNomove = true;
}

void ItemDrags::InitPos() {
    transform().SetLocalPosition(initPos);
}

// Each handler copies the callback it is about to call: a callback may replace it or destroy us.
void ItemDrags::OnPointerDown(PointerEventData& data) {
    Handle<ItemDrags> self(this);
    if (auto cb = PressCallback) cb(true);
    if (!self) return;
    if (auto cb = pressCallBack) cb(id, true);
    if (!self) return;
    if (auto cb = pointerEventDataDown) cb(data);
}

void ItemDrags::OnBeginDrag(PointerEventData& data) {
    Handle<ItemDrags> self(this);
    if (auto cb = BeginCallback) cb(id);
    if (!self) return;
    if (auto cb = pointerDownCallback) cb(id, PointerWorld(data));
}

Vec3 ItemDrags::DragTarget(Vec3 p) const {
    Vec3 target{p.x, p.y + 200, p.z};
    if (PosClamp == Vec3{}) return target;
    // The box compares the world point with the stored local start, as the layouts expect.
    return {std::clamp(target.x, std::min(PosClamp.x, initPos.x), std::max(PosClamp.x, initPos.x)),
            std::clamp(target.y, std::min(initPos.y, PosClamp.y), std::max(initPos.y, PosClamp.y)), target.z};
}

void ItemDrags::OnDrag(PointerEventData& data) {
    if (isNomove) {
        Handle<ItemDrags> self(this);
        if (auto cb = dragNomoveCallback) cb(id, PointerWorld(data));
        if (!self) return;
        if (auto cb = pointerEventDataDrag) cb(data);
        return;
    }
    transform().SetPosition(DragTarget(PointerWorld(data)));
}

void ItemDrags::OnEndDrag(PointerEventData&) {
    if (auto cb = endDragCallback) cb(id, transform().position());
}

void ItemDrags::OnPointerUp(PointerEventData& data) {
    Handle<ItemDrags> self(this);
    const Vec3 pos = PointerWorld(data);
    if (auto cb = PressCallback) cb(false);
    if (!self) return;
    if (auto cb = pressCallBack) cb(id, false);
    if (!self) return;
    if (auto cb = clickCallback) cb(pos);
    if (!self) return;
    if (auto cb = pointerUpCallback) cb(id, pos);
    if (!self) return;
    if (auto cb = pointerEventDataUp) cb(data);
}

}  // namespace game
