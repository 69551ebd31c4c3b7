#pragma once
// A horizontal carousel on a scroll view: an endless ring of cards (the content's children) with
// the middle card full size and the side cards smaller under a grey veil (each card's first child
// image). A drag, however short, or a press of "Viewport/btnLeft" / "Viewport/btnRight" turns the
// ring by one card and snaps the content back to rest. A card that the layout leaves inactive is
// shown only to non-organic players; organic players' rings drop it.
//
// The carousel moves the content itself: the scroll view's own dragging is replaced, and its
// inertia and edge spring are off so they do not pull against the ring. Prefab fields: those of
// ScrollRect, "cellWidth" (520) and "middle" (3, 1-based).
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "game/Game.h"

namespace game {

class MainScrollView : public ScrollRect {
public:
    ScrollRect* scrollRect = this;
    Handle<GameObject> contentRect;
    std::vector<Handle<GameObject>> itemRects;
    Vec3 initContentPos{0, 0, 0};
    Handle<Button> btnLeft;
    Handle<Button> btnRight;
    float cellWidth = 520;
    int middle = 3;
    Vec2 lastVec2{0, 0};
    bool isOndrag = false;
    Vec2 lastDragPos{0, 0};

    void OnPlayerDataChange();
    void OnContentMove(bool isLeft);
    void RefrenshItemScale();

    void OnBeginDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnEndDrag(PointerEventData& data) override;

    void Load(const Fields& f) override;
    void RemapRefs(const CloneMap& map) override;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    static constexpr float kSideScale = 0.7f;
    float Offset() const;  // the content's local x from rest
    GameObject* Card(int index) const;
    static Image* Veil(GameObject* card);
    static void SetVeil(GameObject* card, float alpha);
    // Tweens the card at index to the middle look and the middle card to the side look.
    void Focus(int index);
    void PlaceAtRest();
    void MoveOut(GameObject* card);
    void OnValueChanged(Vec2 position);
    void Step(bool toLeft);

    bool started_ = false;
};

}  // namespace game
