#include "game/shell/UniversalToggle.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace game {
namespace {

// A graphic on the toggle's own object (or above it) is switched by itself, so hiding it never
// takes the toggle away.
void Show(Graphic* g, const GameObject* toggle, bool show) {
    if (!g) return;
    GameObject* obj = g->gameObject();
    if (obj == toggle || toggle->IsChildOf(obj))
        g->SetEnabled(show);
    else
        obj->SetActive(show);
}

}  // namespace

void UniversalToggle::Load(const Fields& f) {
    if (f.Has("On")) On = f.Ref<Graphic>("On");
    if (f.Has("Off")) Off = f.Ref<Graphic>("Off");
}

void UniversalToggle::RemapRefs(const CloneMap& map) {
    On = map.Remap(On);
    Off = map.Remap(Off);
    toggleSelf = map.Remap(toggleSelf);
}

void UniversalToggle::Awake() {
    toggleSelf = GetComponent<Toggle>();
    if (!toggleSelf) Log::Error("UniversalToggle on '" + gameObject()->Path() + "': no Toggle on the object");
}

void UniversalToggle::Start() {
    if (!toggleSelf) return;
    Apply(toggleSelf->isOn());
    Handle<UniversalToggle> self(this);
    listener_ = toggleSelf->onValueChanged.AddListener([self](bool isOn) {
        if (self) self->Apply(isOn);
    });
}

void UniversalToggle::OnDestroy() {
    if (toggleSelf && listener_) toggleSelf->onValueChanged.RemoveListener(listener_);
    listener_ = 0;
}

void UniversalToggle::Apply(bool isOn) {
    Show(On.get(), gameObject(), isOn);
    Show(Off.get(), gameObject(), !isOn);
}

}  // namespace game
