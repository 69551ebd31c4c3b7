#pragma once
// A pointer adapter: turns presses, drags, releases and clicks on its object into callbacks, and
// can drag the object along 200 units above the finger (optionally inside a box). The board uses
// it on its picture window in the mode that reports without moving (isNomove).
#include <cstdint>
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/input/PointerEvents.h"
#include "engine/ui/Image.h"
#include "game/Game.h"

namespace game {

class ItemDrags : public Component,
                  public IPointerDownHandler,
                  public IPointerUpHandler,
                  public IBeginDragHandler,
                  public IDragHandler,
                  public IEndDragHandler {
public:
    using IdCallback = std::function<void(int32_t)>;
    using IdPosCallback = std::function<void(int32_t, Vec3)>;
    using EventCallback = std::function<void(PointerEventData&)>;

    int32_t id = 0;
    Handle<Image> imgSelf;
    IdCallback BeginCallback;
    IdPosCallback dragNomoveCallback;
    IdPosCallback endDragCallback;
    IdPosCallback pointerDownCallback;
    IdPosCallback pointerUpCallback;
    EventCallback pointerEventDataDown;
    EventCallback pointerEventDataUp;
    EventCallback pointerEventDataDrag;
    std::function<void(bool)> PressCallback;
    std::function<void(int32_t, bool)> pressCallBack;
    std::function<void(Vec3)> clickCallback;
    Vec3 initPos;
    Vec3 PosClamp;
    bool isNomove = false;

    void SetData(int32_t id, IdCallback begin, IdPosCallback end);
    void SetPointerDown(int32_t id, IdPosCallback callback);
    void SetPointerDown(EventCallback callback);
    void SetDragNoMove(int32_t id, IdPosCallback callback);
    void SetDrag(EventCallback callback);
    void SetPointerUp(int32_t id, IdPosCallback callback);
    void SetPointerUp(EventCallback callback);
    void SetClick(std::function<void(Vec3)> callback);
    void SetClamp(Vec3 clamp);
    void SetPress(std::function<void(bool)> callback);
    void SetPress(int32_t id, std::function<void(int32_t, bool)> callback);
    void InitPos();

    void OnPointerDown(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;
    void OnBeginDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnEndDrag(PointerEventData& data) override;

    // Where a dragged object goes for a pointer at world point p (the box applied).
    Vec3 DragTarget(Vec3 p) const;

protected:
    void Awake() override;
};

}  // namespace game
