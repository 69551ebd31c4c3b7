#include "game/audio/AudioObjectPool.h"

#include "engine/core/Log.h"

namespace game {

AudioObjectPool::AudioObjectPool(GameObject* tmpl, int initialSize, GameObject* owner)
    : templateObject(tmpl), parent(owner) {
    for (int i = 0; i < initialSize; ++i) AllLocateInstance();
}

GameObject* AudioObjectPool::AllLocateInstance() {
    if (!templateObject) {
        Log::Error("AudioObjectPool::AllLocateInstance: the template object is gone; no instance made");
        return nullptr;
    }
    GameObject* instance = GameObject::Instantiate(templateObject.get(), parent.get());
    if (!instance) {
        Log::Error("AudioObjectPool::AllLocateInstance: the template could not be copied");
        return nullptr;
    }
    instance->SetActive(false);
    pool.emplace_back(instance);
    return instance;
}

GameObject* AudioObjectPool::GetInstance() {
    if (pool.empty()) {
        Log::Error("AudioObjectPool::GetInstance: index out of range: the pool is empty");
        return nullptr;
    }
    GameObject* instance = pool.front().get();
    pool.erase(pool.begin());
    if (!instance) {
        Log::Error("AudioObjectPool::GetInstance: the oldest instance was destroyed");
        return nullptr;
    }
    instance->SetActive(true);
    return instance;
}

void AudioObjectPool::ReleaseInstance(GameObject* instance) {
    if (!instance) {
        Log::Error("AudioObjectPool::ReleaseInstance: no instance given");
        return;
    }
    instance->SetActive(false);
    pool.emplace_back(instance);
}

void AudioObjectPool::RemapRefs(const CloneMap& map) {
    templateObject = map.Remap(templateObject);
    parent = map.Remap(parent);
    for (auto& h : pool) h = map.Remap(h);
}

}  // namespace game
