#include "game/levels/MainScrollView.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/UITweens.h"
#include "game/shell/EventManager.h"
#include "game/shell/EventName.h"
#include "game/state/DataManager.h"

namespace game {
namespace {

constexpr Color kVeil{171 / 255.f, 168 / 255.f, 168 / 255.f, 1};

}  // namespace

void MainScrollView::Load(const Fields& f) {
    ScrollRect::Load(f);
    cellWidth = f.Number("cellWidth", cellWidth);
    middle = f.Int("middle", middle);
    if (middle < 1) {
        f.Fault("MainScrollView: middle must be at least 1");
        middle = 1;
    }
}

void MainScrollView::RemapRefs(const CloneMap& map) {
    ScrollRect::RemapRefs(map);
    scrollRect = this;
}

float MainScrollView::Offset() const {
    return contentRect ? contentRect->transform().localPosition().x - initContentPos.x : 0;
}

GameObject* MainScrollView::Card(int index) const {
    if (!contentRect || index < 0 || index >= contentRect->childCount()) return nullptr;
    return contentRect->GetChild(index);
}

Image* MainScrollView::Veil(GameObject* card) {
    GameObject* first = card && card->childCount() > 0 ? card->GetChild(0) : nullptr;
    return first ? first->GetComponent<Image>() : nullptr;
}

void MainScrollView::SetVeil(GameObject* card, float alpha) {
    if (Image* veil = Veil(card)) veil->color = {kVeil.r, kVeil.g, kVeil.b, alpha};
}

void MainScrollView::Start() {
    contentRect = content;
    if (!contentRect) {
        Log::Error("MainScrollView on '" + gameObject()->Path() + "': no content");
        return;
    }
    // The ring moves the content; the scroll view's own motion would fight it.
    movementType = MovementType::Unrestricted;
    inertia = false;
    itemRects.clear();
    for (int i = 0; i < contentRect->childCount(); ++i) itemRects.emplace_back(contentRect->GetChild(i));
    for (auto& card : itemRects) {
        card->transform().localScale = {kSideScale, kSideScale, 0};
        SetVeil(card.get(), 1);
    }
    OnPlayerDataChange();
    for (size_t i = itemRects.size(); i-- > 1;) {
        GameObject* card = itemRects[i].get();
        if (card && card->activeSelf()) continue;
        if (card) MoveOut(card);
        itemRects.erase(itemRects.begin() + static_cast<std::ptrdiff_t>(i));
    }
    PlaceAtRest();
    if (GameObject* mid = Card(middle - 1)) {
        mid->transform().localScale = {1, 1, 1};
        SetVeil(mid, 0);
    }

    lastVec2 = normalizedPosition();
    onValueChanged.AddListener([self = Handle<MainScrollView>(this)](Vec2 p) {
        if (self) self->OnValueChanged(p);
    });
    EventManager::AddEvent(EventName::IsOrganic, this, &MainScrollView::OnPlayerDataChange);
    EventManager::AddEvent(EventName::OnPlayerDataChange, this, &MainScrollView::OnPlayerDataChange);
    started_ = true;
    GameObject* left = gameObject()->Find("Viewport/btnLeft");
    GameObject* right = gameObject()->Find("Viewport/btnRight");
    btnLeft = left ? left->GetComponent<Button>() : nullptr;
    btnRight = right ? right->GetComponent<Button>() : nullptr;
    if (!btnLeft || !btnRight)
        Log::Error("MainScrollView on '" + gameObject()->Path() +
                   "': no buttons at 'Viewport/btnLeft' and 'Viewport/btnRight'");
    Handle<MainScrollView> self(this);
    if (btnLeft)
        btnLeft->onClick.AddListener([self] {
            if (self) self->Step(false);
        });
    if (btnRight)
        btnRight->onClick.AddListener([self] {
            if (self) self->Step(true);
        });
}

void MainScrollView::OnDestroy() {
    if (!started_) return;
    EventManager::RemoveEvent(EventName::IsOrganic, this, &MainScrollView::OnPlayerDataChange);
    EventManager::RemoveEvent(EventName::OnPlayerDataChange, this, &MainScrollView::OnPlayerDataChange);
    started_ = false;
}

void MainScrollView::MoveOut(GameObject* card) {
    if (GameObject* parent = gameObject()->parent()) card->SetParent(parent, true);
    card->SetActive(false);
}

void MainScrollView::PlaceAtRest() {
    if (!contentRect) return;
    Vec3 p = contentRect->transform().localPosition();
    p.x = 268.f * static_cast<float>(itemRects.size()) - 1340.f;
    contentRect->transform().SetLocalPosition(p);
    initContentPos = p;
}

void MainScrollView::OnPlayerDataChange() {
    if (!contentRect) return;
    if (DataManager::Instance().playerData.isOrganic) {
        for (auto it = itemRects.begin(); it != itemRects.end(); ++it) {
            GameObject* card = it->get();
            if (card && card->activeSelf()) continue;
            if (card) MoveOut(card);
            itemRects.erase(it);
            break;
        }
    } else {
        itemRects.clear();
        for (int i = 0; i < contentRect->childCount(); ++i) {
            GameObject* card = contentRect->GetChild(i);
            card->SetActive(true);
            itemRects.emplace_back(card);
        }
    }
    PlaceAtRest();
    middle = 3;
    RefrenshItemScale();
}

void MainScrollView::RefrenshItemScale() {
    if (!contentRect) return;
    for (int i = 0; i < contentRect->childCount(); ++i) {
        GameObject* card = contentRect->GetChild(i);
        const bool mid = i == middle - 1;
        card->transform().localScale = mid ? Vec3{1, 1, 1} : Vec3{kSideScale, kSideScale, 0};
        SetVeil(card, mid ? 0 : 1);
    }
}

void MainScrollView::OnContentMove(bool isLeft) {
    if (!contentRect || itemRects.empty()) return;
    if (isLeft) {
        if (itemRects.front()) itemRects.front()->SetAsLastSibling();
        itemRects.clear();
        for (int i = 0; i < contentRect->childCount(); ++i) {
            GameObject* card = contentRect->GetChild(i);
            card->SetActive(true);
            itemRects.emplace_back(card);
        }
    } else {
        Handle<GameObject> last = itemRects.back();
        if (last) last->SetAsFirstSibling();
        itemRects.pop_back();
        itemRects.insert(itemRects.begin(), last);
    }
    for (int i = 0; i < contentRect->childCount(); ++i) {
        GameObject* card = contentRect->GetChild(i);
        card->transform().localScale = i == middle - 1 ? Vec3{1, 1, 1} : Vec3{kSideScale, kSideScale, 0};
    }
    Vec3 p = contentRect->transform().localPosition();
    p.x = initContentPos.x;
    contentRect->transform().SetLocalPosition(p);
}

void MainScrollView::Focus(int index) {
    GameObject* card = Card(index);
    GameObject* mid = Card(middle - 1);
    if (!card || !mid) return;
    for (GameObject* g : {card, mid}) {
        Tweens::Kill(g);
        if (Image* veil = Veil(g)) Tweens::Kill(veil->gameObject());
    }
    if (Image* veil = Veil(card)) Tweens::Fade(veil, 0, 0.5f);
    Tweens::Scale(card, {1, 1, 1}, 0.5f);
    if (Image* veil = Veil(mid)) Tweens::Fade(veil, 1, 0.5f);
    Tweens::Scale(mid, {kSideScale, kSideScale, 0}, 0.5f);
}

void MainScrollView::OnBeginDrag(PointerEventData& data) {
    lastDragPos = data.position;
}

void MainScrollView::OnDrag(PointerEventData& data) {
    if (!contentRect) return;
    isOndrag = true;
    if (std::fabs(Offset()) >= cellWidth) {
        OnContentMove(Offset() < 0);
        return;
    }
    Vec3 world = contentRect->transform().position();
    world.x += data.position.x - lastDragPos.x;
    contentRect->transform().SetPosition(world);
    lastDragPos = data.position;
    if (Offset() > 0)
        Focus(middle - 2);
    else if (Offset() < 0)
        Focus(middle);
}

void MainScrollView::OnEndDrag(PointerEventData&) {
    if (!contentRect) return;
    const float offset = Offset();
    if (offset == 0) {
        isOndrag = false;
        return;
    }
    const bool left = offset < 0;
    if (std::fabs(offset) >= cellWidth) {
        OnContentMove(left);
        isOndrag = false;
        return;
    }
    // A short drag still turns the ring: the content glides on to one whole card.
    Handle<MainScrollView> self(this);
    const float to = initContentPos.x + (left ? -cellWidth : cellWidth);
    Tweens::LocalMoveX(contentRect.get(), to, 0.2f)->OnComplete([self, left] {
        if (!self) return;
        self->OnContentMove(left);
        self->isOndrag = false;
    });
}

void MainScrollView::OnValueChanged(Vec2 position) {
    if (isOndrag) return;
    if (position.x > lastVec2.x && Offset() < -cellWidth)
        OnContentMove(true);
    else if (position.x < lastVec2.x && Offset() > cellWidth)
        OnContentMove(false);
    lastVec2 = position;
}

// btnLeft brings the card on the left to the middle (the ring turns right), btnRight the one on
// the right.
void MainScrollView::Step(bool toLeft) {
    if (isOndrag || !contentRect) return;
    isOndrag = true;
    Focus(toLeft ? middle : middle - 2);
    Handle<MainScrollView> self(this);
    const float to = initContentPos.x + (toLeft ? -cellWidth : cellWidth);
    Tweens::LocalMoveX(contentRect.get(), to, 0.5f)->OnComplete([self, toLeft] {
        if (!self) return;
        self->OnContentMove(toLeft);
        self->isOndrag = false;
    });
}

}  // namespace game
