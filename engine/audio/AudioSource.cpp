#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace eng {

namespace {
float Clamp01(float v) {
    return std::isnan(v) ? 1.f : std::clamp(v, 0.f, 1.f);
}

std::string Where(const AudioSource& s) {
    return s.gameObject() ? "'" + s.gameObject()->Path() + "'" : std::string("a detached source");
}
}  // namespace

void RegisterAudioComponents() {
    ComponentRegistry::Register<AudioSource>("AudioSource");
}

AudioSource::AudioSource(const AudioSource& o)
    : Component(o),
      playOnAwake(o.playOnAwake),
      clip_(o.clip_),
      volume_(o.volume_),
      pitch_(o.pitch_),
      mute_(o.mute_),
      loop_(o.loop_) {}

AudioSource::~AudioSource() {
    StopAll();
}

void AudioSource::SetClip(AudioClipPtr clip) {
    if (clip == clip_) return;
    if (playing_) {
        AudioSystem::Release(voice_);
        playing_ = paused_ = false;
        time_ = 0;
    }
    clip_ = std::move(clip);
}

void AudioSource::SetVolume(float volume) {
    volume_ = Clamp01(volume);
    ApplyVolume();
}

void AudioSource::SetMute(bool mute) {
    mute_ = mute;
    ApplyVolume();
}

void AudioSource::SetLoop(bool loop) {
    loop_ = loop;
}

void AudioSource::ApplyVolume() {
    AudioSystem::SetVolume(voice_, LocalVolume());
    for (auto& s : oneShots_) AudioSystem::SetVolume(s.voice, LocalVolume(s.scale));
}

void AudioSource::Play() {
    if (!clip_) return;
    if (!isActiveAndEnabled()) {
        Log::Warning("AudioSource::Play: the source on " + Where(*this) + " is disabled; not played");
        return;
    }
    AudioSystem::Release(voice_);
    voice_ = AudioSystem::Play(*clip_, loop_, LocalVolume());
    playing_ = true;
    paused_ = false;
    time_ = 0;
}

void AudioSource::Pause() {
    if (!playing_ || paused_) return;
    paused_ = true;
    AudioSystem::Pause(voice_, true);
    for (auto& s : oneShots_) AudioSystem::Pause(s.voice, true);
}

void AudioSource::UnPause() {
    if (!playing_ || !paused_) return;
    paused_ = false;
    AudioSystem::Pause(voice_, false);
    for (auto& s : oneShots_) AudioSystem::Pause(s.voice, false);
}

void AudioSource::Stop() {
    StopAll();
    time_ = 0;
}

void AudioSource::StopAll() {
    AudioSystem::Release(voice_);
    for (auto& s : oneShots_) AudioSystem::Release(s.voice);
    oneShots_.clear();
    playing_ = paused_ = false;
}

void AudioSource::PlayOneShot(const AudioClipPtr& clip, float volumeScale) {
    if (!clip) {
        Log::Warning("AudioSource::PlayOneShot: no clip on " + Where(*this));
        return;
    }
    if (!isActiveAndEnabled()) {
        Log::Warning("AudioSource::PlayOneShot: the source on " + Where(*this) + " is disabled; not played");
        return;
    }
    float scale = std::isnan(volumeScale) ? 1.f : std::max(volumeScale, 0.f);
    OneShot s{clip, scale, clip->length(), AudioSystem::Play(*clip, false, LocalVolume(scale))};
    // A one-shot on a paused source waits with it.
    if (paused_) AudioSystem::Pause(s.voice, true);
    oneShots_.push_back(std::move(s));
}

int AudioSource::channel() const {
    return AudioSystem::Holds(voice_) ? voice_.channel : -1;
}

void AudioSource::Update() {
    if (paused_) return;
    double dt = Time::deltaTime();
    for (auto& s : oneShots_) {
        s.left -= dt;
        if (s.left <= 0) AudioSystem::Release(s.voice);
    }
    std::erase_if(oneShots_, [](const OneShot& s) { return s.left <= 0; });
    if (!playing_ || !clip_) return;
    time_ += dt;
    double length = clip_->length();
    if (time_ < length) return;
    if (loop_ && length > 0) {
        time_ = std::fmod(time_, length);
    } else if (!loop_) {
        AudioSystem::Release(voice_);
        playing_ = false;
        time_ = 0;
    } else {
        time_ = 0;  // an empty looping clip never advances
    }
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip_) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::OnDestroy() {
    Stop();
}

void AudioSource::Load(const Fields& f) {
    if (f.Has("clip")) {
        std::string path = f.String("clip");
        if (!path.empty()) {
            clip_ = AudioClip::Load(path);
            if (!clip_) f.Fault("AudioSource: clip '" + path + "' cannot be loaded");
        }
    }
    SetVolume(f.Number("volume", volume_));
    loop_ = f.Bool("loop", loop_);
    playOnAwake = f.Bool("playOnAwake", playOnAwake);
    mute_ = f.Bool("mute", mute_);
}

}  // namespace eng
