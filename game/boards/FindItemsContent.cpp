#include "game/boards/FindItemsContent.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tweens.h"
#include "game/boards/ItemInFind.h"
#include "game/boards/ItemNeedFound.h"
#include "game/levels/ItemDrags.h"
#include "game/levels/UIGuide.h"
#include "game/levels/UILevelTips.h"
#include "game/sdk/TalvikApp.h"
#include "game/shell/EventManager.h"
#include "game/shell/EventName.h"
#include "game/shell/UIManager.h"
#include "game/shell/UIName.h"
#include "game/state/DataManager.h"
#include "game/util/Tool.h"

namespace game {

namespace {

constexpr const char* kItemGridPath = "mask/BG/trsItemInFindGrid";
constexpr const char* kSlotGridPath = "SrollRectFindItems/Viewport/trsFindItemsGrid";
constexpr const char* kMaskPath = "mask";
constexpr const char* kPicturePath = "mask/BG";
constexpr const char* kStripPath = "SrollRectFindItems";
constexpr const char* kStripViewportPath = "SrollRectFindItems/Viewport";
constexpr float kStripScrollSeconds = 0.2f;

}  // namespace

void FindItemsContent::Load(const Fields& f) {
    MaxScale = f.Number("MaxScale", MaxScale);
    MinScale = f.Number("MinScale", MinScale);
}

void FindItemsContent::Awake() {
    GameObject* self = gameObject();
    auto find = [&](const char* path) {
        GameObject* g = self->Find(path);
        if (!g) Log::Error("FindItemsContent on '" + self->Path() + "': no '" + path + "' in the layout");
        return g;
    };
    GameObject* items = find(kItemGridPath);
    GameObject* slots = find(kSlotGridPath);
    GameObject* mask = find(kMaskPath);
    GameObject* picture = find(kPicturePath);
    if (!items || !slots || !mask || !picture) return;
    trsItemInFindGrid = Handle<GameObject>(items);
    trsFindItemsGrid = Handle<GameObject>(slots);
    _t = Handle<GameObject>(picture);
    rectMask = mask->GetComponent<ScrollRect>();
    itemDrags = mask->GetComponent<ItemDrags>();
    if (!rectMask) Log::Error("FindItemsContent on '" + self->Path() + "': no ScrollRect on 'mask'");
    if (!itemDrags) Log::Error("FindItemsContent on '" + self->Path() + "': no ItemDrags on 'mask'");

    for (int i = 0; i < items->childCount(); ++i) {
        ItemInFind* item = items->GetChild(i)->GetComponent<ItemInFind>();
        if (!item) {
            Log::Error("FindItemsContent on '" + self->Path() + "': item '" + items->GetChild(i)->name() +
                       "' has no ItemInFind");
            return;
        }
        itemInFinds.emplace_back(item);
        foundIds.push_back(i);
    }
    for (int i = 0; i < slots->childCount(); ++i) {
        if (ItemNeedFound* slot = slots->GetChild(i)->GetComponent<ItemNeedFound>())
            itemNeedFounds.emplace_back(slot);
    }
    if (itemNeedFounds.size() < itemInFinds.size()) {
        Log::Error("FindItemsContent on '" + self->Path() + "': " + std::to_string(itemInFinds.size()) +
                   " items but only " + std::to_string(itemNeedFounds.size()) + " slots");
        return;
    }
    if (!rectMask || !itemDrags) return;
    GameObject* strip = find(kStripPath);
    GameObject* viewport = find(kStripViewportPath);
    if (!strip || !viewport) return;
    playWindow_.emplace(self, mask, strip, picture->transform().rect().size());
    slotStrip_.emplace(viewport, slots, strip->GetComponent<ScrollRect>());
    ready_ = true;
}

void FindItemsContent::Start() {
    if (!ready_) return;
    playWindow_->Layout();
    slotStrip_->Layout();
    EventManager::AddEvent(EventName::FindItemsTips, this, &FindItemsContent::ShowTips);
    EventManager::AddEvent(EventName::GuideBgScale, this, &FindItemsContent::GuideBgDoScale);
    subscribed_ = true;

    Handle<FindItemsContent> self(this);
    for (size_t i = 0; i < itemInFinds.size(); ++i) {
        if (!itemInFinds[i]) continue;
        const auto index = static_cast<int32_t>(i);
        itemInFinds[i]->SetTarget(itemNeedFounds[i].get(), [self, index](bool landed) {
            if (self) self->ItemCallback(index, landed);
        });
    }

    itemDrags->SetClick([self](Vec3 pos) {
        if (self) self->OnClick(pos);
    });
    itemDrags->SetPointerDown(1, [self](int32_t id, Vec3 pos) {
        if (self) self->OnBeginDrag(id, pos);
    });
    itemDrags->SetDragNoMove(1, [self](int32_t id, Vec3 pos) {
        if (self) self->Drag(id, pos);
    });
    itemDrags->SetPointerUp(1, [self](int32_t id, Vec3 pos) {
        if (self) self->OnEndDrag(id, pos);
    });

    if (!DataManager::Instance().playerData.IsFinishGuide) {
        if (UIManager* ui = UIManager::Instance()) ui->OpenUI(UIName::UIGuide, true);
    }
}

void FindItemsContent::OnDestroy() {
    if (!subscribed_) return;
    EventManager::RemoveEvent(EventName::FindItemsTips, this, &FindItemsContent::ShowTips);
    EventManager::RemoveEvent(EventName::GuideBgScale, this, &FindItemsContent::GuideBgDoScale);
    subscribed_ = false;
}

void FindItemsContent::Update() {
    if (!ready_) return;
    playWindow_->Layout();
    slotStrip_->Layout();
    CheckMovingForMobile();
    ClampPicture();
}

double FindItemsContent::BoardNumber() const {
    double board = 0;
    if (UIManager* ui = UIManager::Instance())
        DataManager::Instance().levelConfigs.TryGetValue(ui->curLevel, board);
    return board;
}

// ---- taps and drags on the picture ----

void FindItemsContent::OnBeginDrag(int32_t, Vec3 pos) {
    lastPos = pos;
    isDraged = false;
}

void FindItemsContent::Drag(int32_t, Vec3) {
    isDraged = true;
}

void FindItemsContent::OnClick(Vec3 pos) {
    // The end of a two-finger gesture is no tap: a pinch must not cost a heart.
    if (multiTouch_) return;
    if (!isDraged || pos == lastPos) {
        if (UIManager* ui = UIManager::Instance()) ui->GetImgWrong(pos);
    }
}

void FindItemsContent::OnEndDrag(int32_t, Vec3) {
    isDraged = false;
}

// ---- items ----

void FindItemsContent::ItemCallback(int32_t index, bool landed) {
    const auto i = static_cast<size_t>(index);
    if (i >= itemInFinds.size() || !itemInFinds[i]) return;
    ItemInFind* item = itemInFinds[i].get();
    UIManager* ui = UIManager::Instance();
    if (!landed) {
        TalvikApp::CustomEvent("PD-L" + Tool::NumberText(BoardNumber()) + "-F" + std::to_string(index + 1),
                               Application::version());
        item->gameObject()->SetParent(gameObject(), true);
        ScrollSlotIntoView(index);
        if (ui && ui->GetUIActive(UIName::UIGuide)) {
            ui->DestroyUI(UIName::UIGuide);
            DataManager::Instance().playerData.IsFinishGuide = true;
            UIManager::SavePlayerData();
        }
        return;
    }
    std::erase(foundIds, index);
    if (itemNeedFounds[i]) itemNeedFounds[i]->OnFound();
    if (trsItemInFindGrid) item->gameObject()->SetParent(trsItemInFindGrid.get(), true);
    item->InitSelf();
    ScrollNextIntoView();
    if (foundIds.empty() && ui) {
        const float y = trsFindItemsGrid ? trsFindItemsGrid->transform().position().y : 0;
        ui->GetImgCorrect({0, y - 100, 0}, 2);
    }
}

void FindItemsContent::ScrollSlotIntoView(int32_t index) {
    // The slot the item flies to comes wholly into view before the flight starts.
    if (slotStrip_ && !slotStrip_->WhollyInView(index))
        slotStrip_->ScrollIntoView(index, kStripScrollSeconds);
}

void FindItemsContent::ScrollNextIntoView() {
    // The strip moves on as items are found: the lowest slot still to fill leads the view, so the
    // slots still to fill come in from the edge where one peeks.
    if (!slotStrip_ || !slotStrip_->overflows() || foundIds.empty()) return;
    slotStrip_->ScrollToFront(foundIds.front(), kStripScrollSeconds);
}

// ---- hints and the tutorial ----

void FindItemsContent::ShowTips() {
    UIManager* ui = UIManager::Instance();
    if (!ui) return;
    TalvikApp::CustomEvent("Hint-" + Tool::NumberFormat(ui->curLevel) + "-" + Tool::NumberText(BoardNumber()),
                           Application::version());
    if (!uiLevelTips) {
        uiLevelTips = Handle<UIBase>(ui->GetUIComponent(UIName::UILevelTips, true));
    } else {
        uiLevelTips->gameObject()->SetActive(true);
        uiLevelTips->gameObject()->SetAsLastSibling();
    }
    // The lowest-numbered item still to find; none left means no hint to give.
    auto* tips = dynamic_cast<UILevelTips*>(uiLevelTips.get());
    if (!tips || foundIds.empty()) return;
    const auto first = static_cast<size_t>(foundIds.front());
    if (first < itemInFinds.size() && itemInFinds[first]) tips->SetTarget(itemInFinds[first]->imgSelf.get());
}

void FindItemsContent::GuideBgDoScale() {
    if (!_t) return;
    GameObject* picture = _t.get();
    const Vec3 zoomed{3, 3, 1}, rest{MinScale, MinScale, 1};
    Tweens::Sequence(picture)
        ->Append(Tweens::Scale(picture, zoomed, 1))
        ->Append(Tweens::Scale(picture, rest, 1))
        ->Append(Tweens::Scale(picture, zoomed, 1))
        ->Append(Tweens::Scale(picture, rest, 1))
        ->AppendCallback([self = Handle<FindItemsContent>(this)] {
            if (self) self->GuideStepTwo();
        });
}

void FindItemsContent::GuideStepTwo() {
    // Only while the tutorial is on: the demonstration must not bring a finished one back.
    UIManager* ui = UIManager::Instance();
    if (!ui || !ui->GetUIActive(UIName::UIGuide)) return;
    auto* guide = dynamic_cast<UIGuide*>(ui->GetUIComponent(UIName::UIGuide, true));
    if (!guide || itemNeedFounds.empty() || itemInFinds.empty() || !itemNeedFounds[0]) return;
    Handle<FindItemsContent> self(this);
    guide->GuideStepTwo(itemNeedFounds[0]->imgFound.get(), [self] {
        if (!self || self->itemInFinds.empty() || !self->itemInFinds[0]) return;
        UIManager* ui = UIManager::Instance();
        if (!ui || !ui->GetUIActive(UIName::UIGuide)) return;
        if (auto* g = dynamic_cast<UIGuide*>(ui->GetUIComponent(UIName::UIGuide, true)))
            g->GuideStepThree(self->itemInFinds[0]->imgSelf.get());
    });
}

// ---- zoom and pan ----

Vec2 FindItemsContent::ScreenToAnchorPosition(Vec2 pos, const RectTransform& rT) {
    // World space is screen pixels, so the camera's view is the identity.
    return rT.InverseTransformPoint(pos);
}

void FindItemsContent::CheckMovingForMobile() {
    const int count = Input::touchCount();
    if (count >= 2) multiTouch_ = true;
    if (count == 0) multiTouch_ = false;
    if (rectMask) rectMask->SetEnabled(count < 2);
    if (count == 2 && _t) {
        RectTransform& t = _t->transform();
        RectTransform* parent = t.parent();
        const Vec2 p1 = Input::GetTouch(0).position, p2 = Input::GetTouch(1).position;
        _start1 = ScreenToAnchorPosition(p1, t);
        _start2 = ScreenToAnchorPosition(p2, t);
        const float distance = Vec2::Distance(p1, p2);
        if (_priorInputCount != 2) {
            _touchScale = {t.localScale.x, t.localScale.y};
            _touchLength = distance;
        }
        const Vec2 oldMid = (_start1 + _start2) * 0.5f;
        if (_touchLength > 0) {
            const float s = std::clamp(distance * _touchScale.x / _touchLength, MinScale, MaxScale);
            t.localScale = {s, s, 1};
            const Vec2 newMid = ScreenToAnchorPosition((p1 + p2) * 0.5f, t);
            t.anchoredPosition += (newMid - oldMid) * s;
        }
        if (parent) {
            const Vec2 q1 = parent->InverseTransformPoint(p1), q2 = parent->InverseTransformPoint(p2);
            if (_priorInputCount == 2) t.anchoredPosition += (q1 + q2) * 0.5f - (pp3 + pp4) * 0.5f;
            pp3 = q1;
            pp4 = q2;
        }
    }
    _priorInputCount = count;
}

void FindItemsContent::ClampPicture() {
    if (!_t || !_t->transform().parent()) return;
    RectTransform& t = _t->transform();
    const Rect window = t.parent()->rect();
    Vec2 corners[4];
    t.GetWorldCorners(corners);
    const Affine toWindow = t.parent()->WorldToLocal();
    Vec2 lo = toWindow.Apply(corners[0]), hi = lo;
    for (Vec2 c : corners) {
        const Vec2 p = toWindow.Apply(c);
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    // Larger than the window: no gap at any edge. Smaller: centred.
    auto axis = [](float lo, float hi, float wlo, float whi) {
        if (hi - lo <= whi - wlo) return (wlo + whi) * 0.5f - (lo + hi) * 0.5f;
        if (lo > wlo) return wlo - lo;
        if (hi < whi) return whi - hi;
        return 0.f;
    };
    const Vec2 shift{axis(lo.x, hi.x, window.x, window.x + window.width),
                     axis(lo.y, hi.y, window.y, window.y + window.height)};
    if (std::fabs(shift.x) > 0.001f || std::fabs(shift.y) > 0.001f) t.anchoredPosition += shift;
}

}  // namespace game
