#include "game/boards/ItemNeedFound.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tweens.h"

namespace game {

namespace {

Handle<Image> ChildImage(GameObject* self, const char* path) {
    GameObject* child = self->Find(path);
    Image* image = child ? child->GetComponent<Image>() : nullptr;
    if (!image) Log::Error("ItemNeedFound on '" + self->Path() + "': no image at '" + path + "'");
    return Handle<Image>(image);
}

}  // namespace

void ItemNeedFound::Awake() {
    imgFound = ChildImage(gameObject(), "imgFound");
    imgIcon = ChildImage(gameObject(), "imgIcon");
}

void ItemNeedFound::Start() {
    if (imgFound) imgFound->gameObject()->SetActive(false);
}

Vec3 ItemNeedFound::iconPos() const {
    return imgIcon ? imgIcon->transform().position() : transform().position();
}

void ItemNeedFound::OnFound() {
    if (imgFound) imgFound->gameObject()->SetActive(true);
    GameObject* self = gameObject();
    Tweens::Sequence(self)
        ->Append(Tweens::Scale(self, {1.2f, 1.2f, 1}, 0.5f))
        ->Append(Tweens::Scale(self, {1, 1, 1}, 0.5f));
}

}  // namespace game
