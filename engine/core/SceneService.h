#pragma once
// A service one scene owns (the tween manager, ...): made by Scene::Service on first use from the
// scene, told when the scene is cleared, destroyed with the scene after its objects.
namespace eng {

class SceneService {
public:
    virtual ~SceneService() = default;
    // Every object of the scene was just destroyed (Scene::Clear).
    virtual void OnSceneCleared() {}
};

}  // namespace eng
