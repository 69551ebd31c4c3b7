#include "game/audio/AudioManager.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/audio/AudioListener.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace game {

namespace {
AudioManager* instance = nullptr;
constexpr float kFadePerSecond = 0.2f;
}  // namespace

AudioManager* AudioManager::Instance() {
    return instance;
}

void AudioManager::ResetForTests() {
    instance = nullptr;
    AudioListener::SetVolume(1);
}

void AudioManager::Awake() {
    instance = this;
}

void AudioManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void AudioManager::OnEnable() {
    // The channels and the clip table are fixed once: enabling again must not add a second pool.
    if (!setUp_) SetUp();
}

void AudioManager::SetUp() {
    setUp_ = true;
    GameObject* self = gameObject();
    GameObject* tmpl = scene()->CreateObject("AudioObjectPool", nullptr);
    auto* source = tmpl->AddComponent<AudioSource>();
    source->playOnAwake = false;
    audioObjectPool.emplace(tmpl, initAudioPrefabcount, self);
    tmpl->SetParent(self);

    for (const auto& clip : audioList) {
        if (!clip) continue;
        if (!audioDic.try_emplace(clip->name(), clip).second)
            Log::Error("AudioManager: two clips are named '" + clip->name() + "' in audioList of '" +
                       self->Path() + "'; the second is left out");
    }

    allAudioSource.clear();
    for (int i = 0; i < self->childCount(); ++i)
        allAudioSource.emplace_back(self->GetChild(i)->GetComponent<AudioSource>());
    bgAudioSource = allAudioSource.empty() ? Handle<AudioSource>() : allAudioSource.front();
}

void AudioManager::Load(const Fields& f) {
    for (const std::string& path : f.Strings("audioList")) {
        AudioClipPtr clip = AudioClip::Load(path);
        if (clip)
            audioList.push_back(std::move(clip));
        else
            f.Fault("AudioManager: clip '" + path + "' of audioList cannot be loaded");
    }
    initAudioPrefabcount = f.Int("initAudioPrefabcount", initAudioPrefabcount);
    if (initAudioPrefabcount < 0) {
        f.Fault("AudioManager: initAudioPrefabcount must not be negative; 0 used");
        initAudioPrefabcount = 0;
    }
}

void AudioManager::RemapRefs(const CloneMap& map) {
    bgAudioSource = map.Remap(bgAudioSource);
    for (auto& h : allAudioSource) h = map.Remap(h);
    if (audioObjectPool) audioObjectPool->RemapRefs(map);
}

void AudioManager::SetIsMute(bool mute) {
    // Only a change acts: muting twice must not save the silenced volume over the real one.
    if (mute == isMute) return;
    isMute = mute;
    if (mute) {
        tempVolume = AudioListener::volume();
        AudioListener::SetVolume(0);
    } else {
        AudioListener::SetVolume(tempVolume);
    }
}

void AudioManager::SetVolumeScale(float scale) {
    if (std::isnan(scale)) {
        Log::Error("AudioManager::SetVolumeScale: NaN ignored");
        return;
    }
    volumeScale = std::clamp(scale, 0.f, 1.f);
    if (!isMute) AudioListener::SetVolume(volumeScale);
}

AudioSource* AudioManager::Channel(int32_t index, std::string_view op) const {
    if (index < 0 || index >= static_cast<int32_t>(allAudioSource.size())) {
        Log::Error("AudioManager::" + std::string(op) + ": channel index " + std::to_string(index) +
                   " out of range (" + std::to_string(allAudioSource.size()) + " channels)");
        return nullptr;
    }
    return allAudioSource[static_cast<size_t>(index)].get();
}

AudioClipPtr AudioManager::FindClip(std::string_view name) const {
    auto it = audioDic.find(name);
    return it == audioDic.end() ? nullptr : it->second;
}

void AudioManager::CloseAllAudio() {
    for (size_t i = 1; i < allAudioSource.size(); ++i) {
        AudioSource* s = allAudioSource[i].get();
        if (!s) continue;
        s->Stop();
        s->gameObject()->SetActive(false);
        s->SetVolume(0);
    }
}

void AudioManager::OpenAllAudio() {
    for (size_t i = 1; i < allAudioSource.size(); ++i) {
        AudioSource* s = allAudioSource[i].get();
        if (!s) continue;
        s->gameObject()->SetActive(true);
        s->SetVolume(1);
    }
}

void AudioManager::PauseAudio(int32_t index) {
    if (AudioSource* s = Channel(index, "PauseAudio")) s->Pause();
}

void AudioManager::ResumeAudio(int32_t index) {
    if (AudioSource* s = Channel(index, "ResumeAudio")) s->UnPause();
}

void AudioManager::StopAudio(int32_t index) {
    if (AudioSource* s = Channel(index, "StopAudio")) s->Stop();
}

void AudioManager::PlayBGM() {
    AudioClipPtr clip = FindClip(SoundsEffectName(SoundsEffect::BGM));
    if (!clip) return;
    AudioSource* bg = bgAudioSource.get();
    if (!bg) {
        Log::Error("AudioManager::PlayBGM: there is no music channel");
        return;
    }
    bg->gameObject()->SetActive(true);
    bg->SetClip(clip);
    // The engine applies looping when playback starts, so it is set first.
    bg->SetLoop(true);
    bg->Play();
    bg->SetVolume(BgMusicVolume);
}

void AudioManager::PlayBGMAudio(std::string_view audioNme) {
    AudioClipPtr clip = FindClip(audioNme);
    if (!clip) return;
    AudioSource* bg = bgAudioSource.get();
    if (!bg) {
        Log::Error("AudioManager::PlayBGMAudio: there is no music channel");
        return;
    }
    bg->gameObject()->SetActive(true);
    bg->SetClip(clip);
    bg->SetLoop(true);
    bg->Play();
}

void AudioManager::StopBGM() {
    AudioSource* bg = bgAudioSource.get();
    if (!bg) {
        Log::Error("AudioManager::StopBGM: there is no music channel");
        return;
    }
    bg->gameObject()->SetActive(false);
    bg->Stop();
    bg->SetLoop(false);
    bg->SetVolume(0);
}

void AudioManager::PlayAudio(int32_t index, std::string_view audioName, float volume, bool isLoop) {
    AudioSource* s = Channel(index, "PlayAudio");
    if (!s) {
        // Out of range is logged by Channel; a gone channel is not an error of the caller.
        return;
    }
    if (isMute) return;
    StopAllRoutines();
    AudioClipPtr clip = FindClip(audioName);
    if (!clip) return;
    s->gameObject()->SetActive(true);
    s->SetLoop(isLoop);
    s->SetClip(clip);
    s->SetVolume(volume);
    if (s->isPlaying()) s->Stop();
    s->Play();
}

void AudioManager::PlayAudio(int32_t index, std::string_view audioName) {
    PlayAudio(index, audioName, SoundVolume, false);
}

void AudioManager::PlayAudio(SoundsEffect sound) {
    PlayAudio(1, SoundsEffectName(sound));
}

void AudioManager::PlayAudio(int32_t index, SoundsEffect sound) {
    PlayAudio(index, SoundsEffectName(sound));
}

Routine AudioManager::AudioFadeIn(int32_t index, std::string audioName, bool isLoop) {
    Handle<AudioManager> self(this);
    AudioClipPtr clip = FindClip(audioName);
    Handle<AudioSource> channel(Channel(index, "AudioFadeIn"));
    if (!clip || !channel) co_return;
    channel->gameObject()->SetActive(true);
    channel->SetClip(clip);
    channel->SetVolume(0);
    channel->SetLoop(isLoop);
    if (channel->isPlaying()) channel->Stop();
    channel->Play();
    channel->SetVolume(0);
    for (;;) {
        float v = channel->volume() + kFadePerSecond * Time::deltaTime();
        if (v >= 0.98f) {
            channel->SetVolume(1);
            co_return;
        }
        channel->SetVolume(v);
        co_await NextFrame{};
        if (!self || !channel) co_return;
    }
}

Routine AudioManager::AudioFadedOut(int32_t index) {
    Handle<AudioManager> self(this);
    Handle<AudioSource> channel(Channel(index, "AudioFadedOut"));
    if (!channel || channel->volume() <= 0) co_return;
    for (;;) {
        float v = channel->volume() - kFadePerSecond * Time::deltaTime();
        if (v <= 0) {
            channel->SetVolume(0);
            channel->Stop();
            co_return;
        }
        channel->SetVolume(v);
        co_await NextFrame{};
        if (!self || !channel) co_return;
    }
}

void AudioManager::InitAudioSource(AudioSource* audioSource) {
    if (!audioSource) return;
    if (audioSource->isPlaying()) audioSource->Stop();
    audioSource->playOnAwake = false;
    audioSource->SetLoop(false);
    audioSource->SetVolume(1);
    audioSource->SetClip(nullptr);
    if (GameObject* g = audioSource->gameObject()) g->SetName("AudioObjectPool");
}

void AudioManager::Destroy() {
    StopAllRoutines();
}

float AudioManager::GetAudioClip(SoundsEffect sound) const {
    AudioClipPtr clip = FindClip(SoundsEffectName(sound));
    return clip ? clip->length() : 0.f;
}

}  // namespace game
