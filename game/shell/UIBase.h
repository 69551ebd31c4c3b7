#pragma once
// Base of every screen: an open transition on activation followed by OnOpenUI, a close transition
// on DoCloseUI, OnCloseUI on deactivation, input pause and resume through the canvas group.
//
// A screen binds its widgets in OnCreateUI and then calls UIBase::OnCreateUI(); the base calls
// OnCreateUI from Awake. A screen that overrides OnEnable, OnDisable or OnDestroy replaces the
// base's reaction to that moment (no transition, no OnOpenUI, ...) unless it calls the base.
//
// Prefab fields: "Content" (object path, default the screen itself), "uiOpenUIAniType" and
// "uiCloseUIAniType" (member names such as "PopIn"), "AniTime" (seconds, default 0.3).
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "game/Game.h"
#include "game/shell/UICloseUIAniType.h"
#include "game/shell/UIOpenUIAniType.h"

namespace game {

class UIBase : public Component {
public:
    Handle<GameObject> Content;  // what the transitions move, scale or fade
    Handle<CanvasGroup> canvasGroup;
    UIOpenUIAniType uiOpenUIAniType = UIOpenUIAniType::None;
    UICloseUIAniType uiCloseUIAniType = UICloseUIAniType::None;
    int32_t width = 0, height = 0;  // the device screen at creation: the slides' travel
    float AniTime = 0.3f;

    virtual void OnCreateUI();
    virtual void OnOpenUI() {}
    virtual void OnPause();
    virtual void OnResume();
    virtual void OnCloseUI() {}

    // Closes with the close transition, then runs callback (the screen stays in the table).
    void DoCloseUI();
    void DoCloseUI(std::function<void()> callback);

    void Load(const Fields& f) override;
    void RemapRefs(const CloneMap& map) override;

protected:
    // A widget below this screen by its path; a missing one is a content error that names the
    // screen, the path and what was wanted ("button", "text", ...).
    template <class T>
    Handle<T> Bind(const std::string& path, const char* kind = "widget") const {
        GameObject* o = gameObject()->Find(path);
        T* c = o ? o->GetComponent<T>() : nullptr;
        if (!c) ReportUnbound(path, kind);
        return Handle<T>(c);
    }
    void ReportUnbound(const std::string& path, const char* kind) const;

    void Awake() override;
    void OnEnable() override;  // the open transition, then OnOpenUI at once
    void OnDisable() override;
    void OnDestroy() override;
    // The base's activation reaction, for screens that replace OnEnable and still want it.
    void PlayOpenUIAni();
};

}  // namespace game
