#include "engine/tween/TweenManager.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace eng {

namespace {
// Managers by scene. A scene has no destruction signal, so each manager keeps a detached (never
// drawn, never walked) object in its scene: once that object is gone the entry is stale.
std::vector<std::shared_ptr<TweenManager>>& Registry() {
    static std::vector<std::shared_ptr<TweenManager>> managers;
    return managers;
}
constexpr const char* kSentinelName = "[TweenManager]";
}  // namespace

TweenManager::TweenManager(Scene& scene) : scene_(&scene) {
    sentinel_ = GameObject::CreateDetached(scene, kSentinelName);
}

TweenManager::~TweenManager() = default;

TweenManager& TweenManager::For(Scene& scene) {
    auto& all = Registry();
    for (auto it = all.begin(); it != all.end(); ++it) {
        if ((*it)->scene_ != &scene) continue;
        if ((*it)->sentinel_) return **it;
        // The scene there was cleared or replaced: its hook (if any) holds only a weak reference.
        (*it)->KillAll();
        all.erase(it);
        break;
    }
    auto m = std::make_shared<TweenManager>(scene);
    std::weak_ptr<TweenManager> weak = m;
    m->hook_ = scene.AddPhaseHook(FramePhase::Tweens, [weak] {
        if (auto self = weak.lock()) self->Tick(Time::deltaTime());
    });
    all.push_back(m);
    return *m;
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
    // Ticking means the scene lives: after a Scene::Clear the marker comes back.
    if (!sentinel_) sentinel_ = GameObject::CreateDetached(*scene_, kSentinelName);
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
