#pragma once
// The find-the-items board on a level's "Content": the picture in its window (one finger pans
// through the scroll view, two fingers zoom and pan here), the hidden items on it and the strip of
// slots below. A tap on bare picture is a wrong answer; the level is won when the last found item
// has landed in its slot.
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/ScrollRect.h"
#include "game/Game.h"
#include "game/boards/PlayWindow.h"
#include "game/boards/SlotStrip.h"

namespace game {

class ItemInFind;
class ItemNeedFound;
class ItemDrags;
class UIBase;

class FindItemsContent : public Component {
public:
    Handle<GameObject> trsItemInFindGrid;
    Handle<GameObject> trsFindItemsGrid;
    Handle<ScrollRect> rectMask;
    std::vector<Handle<ItemInFind>> itemInFinds;
    std::vector<Handle<ItemNeedFound>> itemNeedFounds;
    std::vector<int32_t> foundIds;  // items still to find, ascending
    Handle<ItemDrags> itemDrags;
    Handle<UIBase> uiLevelTips;
    float MaxScale = 6;
    float MinScale = 1;
    Handle<GameObject> _t;  // the picture, "mask/BG"
    Vec2 _start1, _start2;
    Vec2 _touchScale;
    float _touchLength = 0;
    Vec2 pp3, pp4;
    int32_t _priorInputCount = 0;
    Vec3 lastPos;
    bool isDraged = false;

    // False when the layout lacks a required object (logged): the board then does nothing.
    bool ready() const { return ready_; }

    void ShowTips();
    void GuideBgDoScale();
    void OnClick(Vec3 pos);
    void OnBeginDrag(int32_t id, Vec3 pos);
    void Drag(int32_t id, Vec3 pos);
    void OnEndDrag(int32_t id, Vec3 pos);
    // A screen point in the local coordinates of rT.
    static Vec2 ScreenToAnchorPosition(Vec2 pos, const RectTransform& rT);
    // Keeps the picture over its whole window at the current zoom.
    void ClampPicture();
    // The play area's layout on this screen (null until the board is set up).
    const PlayWindow* playWindow() const { return playWindow_ ? &*playWindow_ : nullptr; }
    const SlotStrip* slotStrip() const { return slotStrip_ ? &*slotStrip_ : nullptr; }

    void Load(const Fields& f) override;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void CheckMovingForMobile();
    void GuideStepTwo();  // the end of the zoom demonstration hands over to the tutorial
    void ItemCallback(int32_t index, bool landed);
    void ScrollSlotIntoView(int32_t index);
    void ScrollNextIntoView();
    double BoardNumber() const;

    // Built in Awake from the board's own objects.
    std::optional<PlayWindow> playWindow_;
    std::optional<SlotStrip> slotStrip_;
    bool ready_ = false;
    bool subscribed_ = false;
    bool multiTouch_ = false;  // two fingers touched since the last time none did
};

}  // namespace game
