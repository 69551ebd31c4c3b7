#include "game/boards/ItemInFind.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/ParticleSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/UITweens.h"
#include "game/audio/AudioManager.h"
#include "game/boards/ItemNeedFound.h"
#include "game/shell/DataPath.h"
#include "game/shell/UIManager.h"
#include "game/shell/UIName.h"

namespace game {

namespace {

Handle<Image> ChildImage(GameObject* self, const char* path) {
    GameObject* child = self->Find(path);
    Image* image = child ? child->GetComponent<Image>() : nullptr;
    if (!image) Log::Error("ItemInFind on '" + self->Path() + "': no image at '" + path + "'");
    return Handle<Image>(image);
}

constexpr const char* kTickSprite = "Art/Board/tick";

void SetAlpha(Image* image, float alpha) {
    if (!image) return;
    Color c = image->color;
    c.a = alpha;
    image->color = c;
}

}  // namespace

void ItemInFind::Awake() {
    btnSelf = GetComponent<Button>();
    imgSelf = GetComponent<Image>();
    if (!btnSelf) Log::Error("ItemInFind on '" + gameObject()->Path() + "': no Button");
    imgIcon = ChildImage(gameObject(), "imgIcon");
    imgCircle = ChildImage(gameObject(), "imgIcon/imgCircle");
    if (imgCircle) aniCircle = imgCircle->GetComponent<Animator>();
}

void ItemInFind::Start() {
    RectTransform& t = transform();
    initPos = t.localPosition();
    initItemScale_ = t.localScale;
    initRotation_ = t.localRotation;
    initSibling_ = gameObject()->GetSiblingIndex();
    if (imgIcon) initScale = imgIcon->transform().localScale;
    trsParent = Handle<GameObject>(gameObject()->parent());
    if (btnSelf)
        btnSelf->onClick.AddListener([self = Handle<ItemInFind>(this)] {
            if (self) self->OnClick();
        });
    if (imgCircle) imgCircle->gameObject()->SetActive(false);
    SetAlpha(imgIcon.get(), 0);
}

void ItemInFind::SetTarget(ItemNeedFound* target, std::function<void(bool)> moveCallback) {
    targetPos = Handle<ItemNeedFound>(target);
    MoveComplete = std::move(moveCallback);
}

void ItemInFind::OnClick() {
    UIManager* ui = UIManager::Instance();
    if (ui) ui->CloseUI(UIName::UILevelTips, false);
    if (btnSelf) btnSelf->SetInteractable(false);
    Handle<ItemInFind> self(this);
    if (!isFinish && MoveComplete) {
        auto cb = MoveComplete;
        cb(false);
        if (!self) return;
    }
    if (AudioManager* audio = AudioManager::Instance()) audio->PlayAudio(SoundsEffect::FindRight);
    if (ui) {
        ui->PauseCurLevel();
        ui->PauseUIMain();
    }
    if (!imgCircle) {
        // Without a ring there is nothing to pop: go on at once.
        isFinish ? InitSelf() : Fly();
        return;
    }
    GameObject* ring = imgCircle->gameObject();
    ring->transform().localScale = {0, 0, 0};
    ring->SetActive(true);
    Tweens::Scale(ring, {1, 1, 1}, kPopSeconds)->OnComplete([self] {
        if (!self) return;
        if (self->isFinish) {
            if (self->trsParent) self->gameObject()->SetParent(self->trsParent.get(), true);
            self->InitSelf();
            if (self->imgCircle) self->imgCircle->gameObject()->SetActive(false);
            return;
        }
        self->Fly();
    });
}

void ItemInFind::Fly() {
    GameObject* self = gameObject();
    if (!trsTailing) {
        if (GameObject* trail = Resources::Instantiate(DataPath::TailingPath, self)) {
            trail->transform().SetLocalPosition({0, 0, 0});
            trail->SetAsFirstSibling();  // under the icon that flies with it
            trsTailing = Handle<GameObject>(trail);
        }
    }
    Trail(true);
    if (imgIcon) {
        imgIcon->color = Color::White();
        Tweens::Scale(imgIcon->gameObject(), {1, 1, 1}, kFlightSeconds);
        Tweens::Rotate(imgIcon->gameObject(), 0, kFlightSeconds);
    }
    if (imgCircle) imgCircle->gameObject()->SetActive(false);
    Tweens::Rotate(self, 0, kFlightSeconds);
    Tweens::Scale(self, {1, 1, 1}, kFlightSeconds);
    const Vec3 target = targetPos ? targetPos->iconPos() : transform().position();
    Handle<ItemInFind> me(this);
    Tweens::Move(self, target, kFlightSeconds)->OnComplete([me] {
        if (!me) return;
        me->Trail(false);
        me->isFinish = true;
        if (auto cb = me->MoveComplete) cb(true);
    });
}

void ItemInFind::InitSelf() {
    if (btnSelf) btnSelf->SetInteractable(true);
    SetAlpha(imgIcon.get(), 0);
    if (imgIcon) imgIcon->transform().localScale = initScale;
    RectTransform& t = transform();
    t.localScale = initItemScale_;
    t.localRotation = initRotation_;
    t.SetLocalPosition(initPos);
    if (trsParent && gameObject()->parent() == trsParent.get()) gameObject()->SetSiblingIndex(initSibling_);
    if (isFinish) MarkFound();
    if (UIManager* ui = UIManager::Instance()) {
        ui->ResumeCurLevel();
        ui->ResumeUIMain();
    }
}

void ItemInFind::MarkFound() {
    if (foundMark_) return;
    if (imgSelf) Tweens::Color(imgSelf.get(), kFoundTint, kMarkSeconds);
    GameObject* mark = GameObject::Create("imgFoundMark", gameObject());
    // Upright and unmirrored whatever the item's turn and mirroring, centred on it.
    RectTransform& item = transform();
    const Vec3 s = item.localScale;
    const float side =
        kMarkShare * std::min(item.rect().width * std::fabs(s.x), item.rect().height * std::fabs(s.y));
    const bool mirrored = (s.x < 0) != (s.y < 0);
    RectTransform& t = mark->transform();
    t.Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {side, side});
    t.localScale = {s.x != 0 ? 1 / s.x : 1, s.y != 0 ? 1 / s.y : 1, 1};
    t.localRotation = mirrored ? item.localRotation : -item.localRotation;
    auto* tick = mark->AddComponent<Image>();
    tick->sprite = Resources::LoadVectorSprite(kTickSprite);
    tick->raycastTarget = false;
    tick->color = {1, 1, 1, 0};
    Tweens::Fade(tick, 1, kMarkSeconds);
    foundMark_ = Handle<GameObject>(mark);
}

void ItemInFind::Trail(bool on) {
    ParticleSystem* trail = trsTailing ? trsTailing->GetComponent<ParticleSystem>() : nullptr;
    if (!trail) return;
    // Stopped before the item jumps back to its place, so the jump leaves no streak.
    if (on)
        trail->Play(true);
    else
        trail->Stop(true, false);
}

}  // namespace game
