#pragma once
// Spare audio sources for the audio manager: inactive copies of a template object, kept under the
// manager's object.
#include <vector>

#include "engine/core/GameObject.h"
#include "game/Game.h"

namespace game {

class AudioObjectPool {
public:
    AudioObjectPool() = default;
    // Keeps the template and makes initialSize copies of it under parent.
    AudioObjectPool(GameObject* templateObject, int initialSize, GameObject* parent);

    // A new inactive copy of the template under the parent, appended to the pool; null (logged)
    // when the template is gone.
    GameObject* AllLocateInstance();
    // Takes the oldest instance out of the pool and activates it. An empty pool is an out-of-range
    // error of the caller: logged, null, and no new instance is made.
    GameObject* GetInstance();
    // Deactivates the instance and puts it back at the end of the pool.
    void ReleaseInstance(GameObject* instance);

    void RemapRefs(const CloneMap& map);

    Handle<GameObject> templateObject;
    Handle<GameObject> parent;
    std::vector<Handle<GameObject>> pool;
};

}  // namespace game
