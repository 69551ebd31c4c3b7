#include "game/shell/UICallBack.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"

namespace game {

void UICallBack::Load(const Fields& f) {
    if (f.Has("btnCallback")) btnCallback = f.Ref<Button>("btnCallback");
}

void UICallBack::RemapRefs(const CloneMap& map) {
    btnCallback = map.Remap(btnCallback);
}

void UICallBack::OnEnable() {
    Adaptive(gameObject());
}

void UICallBack::Start() {
    if (!btnCallback) return;
    Handle<UICallBack> self(this);
    btnCallback->onClick.AddListener([self] {
        if (!self || !self->callback) return;
        auto run = self->callback;  // the callback may replace itself
        run();
    });
}

}  // namespace game
