#include "game/boards/PlayWindow.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "game/shell/UIManager.h"
#include "game/shell/UIName.h"

namespace game {

namespace {

constexpr Color kBackdrop{0x17 / 255.f, 0x3a / 255.f, 0x4e / 255.f, 1};

// A world rectangle in the local space of t (axis-aligned bounds of its corners).
Rect ToLocal(const RectTransform& t, const Rect& world) {
    const Vec2 a = t.InverseTransformPoint(world.min()), b = t.InverseTransformPoint(world.max());
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

}  // namespace

PlayWindow::PlayWindow(GameObject* content, GameObject* window, GameObject* strip, Vec2 pictureSize)
    : content_(content), window_(window), strip_(strip), picture_(pictureSize) {
    if (!content || !window || !strip) return;
    const Rect board = content->transform().rect();
    const Rect own = ToLocal(content->transform(), window->transform().WorldRect());
    ownTopInset_ = board.max().y - own.max().y;
    ownStripBottom_ = strip->transform().anchoredPosition.y;
    GameObject* backdrop = GameObject::Create("imgBackdrop", content);
    backdrop->transform().Stretch();
    backdrop->SetAsFirstSibling();
    auto* image = backdrop->AddComponent<Image>();
    image->color = kBackdrop;
    image->raycastTarget = false;
    backdrop_ = Handle<GameObject>(backdrop);
}

bool PlayWindow::HudBars(Rect& top, Rect& bottom) {
    UIManager* ui = UIManager::Instance();
    if (!ui || !ui->GetUIActive(UIName::UIMain)) return false;
    auto it = ui->uis.find(UIName::UIMain);
    GameObject* hud = it != ui->uis.end() && it->second ? it->second->gameObject() : nullptr;
    GameObject* bar = hud ? hud->Find("BG/Top") : nullptr;
    GameObject* buttons = hud ? hud->Find("BG/Bottom") : nullptr;
    if (!bar || !buttons || !bar->activeInHierarchy() || !buttons->activeInHierarchy()) return false;
    top = bar->transform().WorldRect();
    bottom = buttons->transform().WorldRect();
    return true;
}

void PlayWindow::Layout() {
    if (!content_ || !window_ || !strip_ || !(picture_.x > 0) || !(picture_.y > 0)) return;
    RectTransform& board = content_->transform();
    const Rect r = board.rect();
    float windowTop = r.max().y - ownTopInset_;
    float stripBottom = r.y + ownStripBottom_;
    Rect bar, buttons;
    if (HudBars(bar, buttons)) {
        windowTop = ToLocal(board, bar).y;
        stripBottom = ToLocal(board, buttons).max().y;
    }

    RectTransform& strip = strip_->transform();
    strip.anchoredPosition.y = stripBottom - r.y;
    const float windowBottom = stripBottom + strip.rect().height;

    const float height = std::max(windowTop - windowBottom, 1.f);
    const Vec2 size{std::clamp(height * kWidest, 1.f, std::max(r.width, 1.f)), height};
    cover_ = std::max(size.x / picture_.x, size.y / picture_.y);
    RectTransform& w = window_->transform();
    w.anchorMin = w.anchorMax = w.pivot = {0.5f, 0.5f};
    w.sizeDelta = size * (1 / cover_);
    w.localScale = {cover_, cover_, 1};
    w.anchoredPosition = Vec2{r.x + r.width / 2, (windowTop + windowBottom) / 2} - r.center();
}

Rect PlayWindow::WindowRect() const {
    return window_ ? window_->transform().WorldRect() : Rect{};
}

}  // namespace game
