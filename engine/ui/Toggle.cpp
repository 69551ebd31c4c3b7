#include "engine/ui/Toggle.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ToggleGroup.h"

namespace eng {

void Toggle::Set(bool on, bool notify) {
    ToggleGroup* g = group_.get();
    bool grouped = g && g->isActiveAndEnabled() && IsActive();
    // In a group that must keep one on, the last one on stays on.
    if (grouped && !on && !g->allowSwitchOff) {
        bool othersOn = false;
        for (Toggle* t : g->toggles())
            if (t != this && t->isOn()) othersOn = true;
        if (!othersOn) on = true;
    }
    bool changed = on != isOn_;
    isOn_ = on;
    if (grouped && on) g->NotifyToggleOn(this, notify);
    ShowGraphic();
    if (changed && notify) onValueChanged.Invoke(isOn_);
}

void Toggle::ShowGraphic() {
    Graphic* c = graphic.get();
    if (!c) return;
    if (c->color.a > 0) graphicAlpha_ = c->color.a;
    c->color.a = isOn_ ? graphicAlpha_ : 0.f;
}

void Toggle::SetGroup(ToggleGroup* group) {
    if (ToggleGroup* old = group_.get(); old && old != group) old->UnregisterToggle(this);
    group_ = group;
    if (group && IsActive()) {
        group->RegisterToggle(this);
        if (isOn_) group->NotifyToggleOn(this);
    }
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (!IsActive() || !IsInteractable()) return;
    SetIsOn(!isOn_);
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    if (ToggleGroup* g = group_.get()) {
        g->RegisterToggle(this);
        if (isOn_ && g->isActiveAndEnabled()) g->NotifyToggleOn(this);
    }
    ShowGraphic();
}

void Toggle::OnDisable() {
    if (ToggleGroup* g = group_.get()) g->UnregisterToggle(this);
    Selectable::OnDisable();
}

void Toggle::Load(const Fields& f) {
    Selectable::Load(f);
    isOn_ = f.Bool("isOn", isOn_);
    if (f.Has("graphic")) graphic = f.Ref<Graphic>("graphic");
    if (f.Has("group")) group_ = f.Ref<ToggleGroup>("group");
}

void Toggle::RemapRefs(const CloneMap& map) {
    Selectable::RemapRefs(map);
    graphic = map.Remap(graphic);
    group_ = map.Remap(group_);
}

}  // namespace eng
