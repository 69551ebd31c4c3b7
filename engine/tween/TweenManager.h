#pragma once
// Plays the tweens of one scene in its Tweens phase. One per scene, made on first use and owned by
// the scene (a scene service); tweens added during a tick start with the next one. A Scene::Clear
// ends them all with the objects, and so does the scene's end.
#include <memory>
#include <vector>

#include "engine/core/SceneService.h"
#include "engine/tween/Tween.h"

namespace eng {

class Scene;
class GameObject;

class TweenManager : public SceneService {
public:
    // The scene's manager, hooked into its Tweens phase on first use.
    static TweenManager& For(Scene& scene);
    // The scene's manager if it has one, else null.
    static TweenManager* Find(const Scene& scene);
    explicit TweenManager(Scene& scene);
    ~TweenManager() override;
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    void Add(TweenPtr t);
    // One step of every playing tween.
    void Tick(float dt);
    // Kills the tweens bound to target (not those inside sequences); returns how many.
    int Kill(const GameObject* target, bool complete = false);
    // Kills every tween.
    void KillAll();
    // Tweens alive here, the waiting ones included.
    int count() const;

    void OnSceneCleared() override { KillAll(); }

private:
    Scene* scene_;
    int hook_ = 0;
    std::vector<TweenPtr> active_, pending_;
    bool ticking_ = false;
};

}  // namespace eng
