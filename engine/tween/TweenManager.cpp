#include "engine/tween/TweenManager.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace eng {

TweenManager::TweenManager(Scene& scene) : scene_(&scene) {
    hook_ = scene.AddPhaseHook(FramePhase::Tweens, [this] { Tick(Time::deltaTime()); });
}

// The scene is ending: its tweens end with it, none plays on.
TweenManager::~TweenManager() {
    scene_->RemovePhaseHook(hook_);
    KillAll();
}

TweenManager& TweenManager::For(Scene& scene) {
    return scene.Service<TweenManager>();
}

TweenManager* TweenManager::Find(const Scene& scene) {
    return scene.FindService<TweenManager>();
}

void TweenManager::Add(TweenPtr t) {
    if (!t) {
        Log::Error("TweenManager::Add: no tween");
        return;
    }
    pending_.push_back(std::move(t));
}

void TweenManager::Tick(float dt) {
    if (ticking_) {
        Log::Error("TweenManager::Tick: called from inside a tween callback; ignored");
        return;
    }
    ticking_ = true;
    for (auto& t : pending_) active_.push_back(std::move(t));
    pending_.clear();
    size_t n = active_.size();
    for (size_t i = 0; i < n; ++i) {
        TweenPtr t = active_[i];  // a callback may drop the caller's reference
        if (!t->inSequence()) t->Tick(dt);
    }
    std::vector<TweenPtr> dead;
    std::erase_if(active_, [&](const TweenPtr& t) {
        bool gone = !t->IsActive() || t->inSequence();
        if (gone && !t->inSequence()) dead.push_back(t);
        return gone;
    });
    ticking_ = false;
    // Callbacks of finished tweens may hold what holds the tween: let go of them.
    for (auto& t : dead) t->ReleaseCallbacks();
}

int TweenManager::Kill(const GameObject* target, bool complete) {
    if (!target) return 0;
    int n = 0;
    // Copies: completing a tween runs callbacks that may add or kill tweens.
    std::vector<TweenPtr> all = active_;
    all.insert(all.end(), pending_.begin(), pending_.end());
    for (auto& t : all) {
        if (t->inSequence() || !t->IsActive() || t->target() != target) continue;
        t->Kill(complete);
        ++n;
    }
    return n;
}

void TweenManager::KillAll() {
    std::vector<TweenPtr> all = active_;
    all.insert(all.end(), pending_.begin(), pending_.end());
    for (auto& t : all) t->Kill(false);
}

int TweenManager::count() const {
    int n = 0;
    for (auto* list : {&active_, &pending_})
        for (auto& t : *list) n += t->IsActive() && !t->inSequence() ? 1 : 0;
    return n;
}

}  // namespace eng
