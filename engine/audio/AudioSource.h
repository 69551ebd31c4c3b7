#pragma once
// Plays clips on an object. The source's state and clock are its own (advanced by Time::deltaTime
// in Update), so a silent run behaves like one with sound; a playing source holds a mixer channel
// when a device is open. Disabling or destroying the source stops it.
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Component.h"

namespace eng {

class AudioSource : public Component {
public:
    AudioSource() = default;
    // A copy has the settings, not the playback: it starts stopped, with no channel.
    AudioSource(const AudioSource& o);
    ~AudioSource() override;

    const AudioClipPtr& clip() const { return clip_; }
    // A new clip stops what is playing.
    void SetClip(AudioClipPtr clip);
    float volume() const { return volume_; }
    void SetVolume(float volume);  // clamped to 0..1, heard at once
    bool mute() const { return mute_; }
    void SetMute(bool mute);
    bool loop() const { return loop_; }
    void SetLoop(bool loop);  // takes effect at the next Play
    float pitch() const { return pitch_; }
    void SetPitch(float pitch) { pitch_ = pitch; }  // kept, not applied: the mixer cannot resample
    bool playOnAwake = true;                        // plays the clip whenever the source becomes enabled

    void Play();  // from the start; needs a clip and an active, enabled source
    void Pause();
    void UnPause();
    void Stop();  // also ends one-shots; time back to 0
    // The clip, not one-shots: false when paused or stopped.
    bool isPlaying() const { return playing_ && !paused_; }
    bool isPaused() const { return playing_ && paused_; }
    float time() const { return static_cast<float>(time_); }  // seconds into the clip
    // Plays clip once on its own channel at volume * volumeScale, beside the source's clip.
    void PlayOneShot(const AudioClipPtr& clip, float volumeScale = 1);
    int oneShotCount() const { return static_cast<int>(oneShots_.size()); }

    // The mixer channel of the clip, -1 when stopped or silent (tests read its volume).
    int channel() const;

    void Load(const Fields& f) override;

protected:
    void OnEnable() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    struct OneShot {
        AudioClipPtr clip;
        float scale = 1;
        double left = 0;  // seconds
        AudioSystem::Voice voice;
    };
    float LocalVolume(float scale = 1) const { return mute_ ? 0.f : volume_ * scale; }
    void ApplyVolume();
    void StopAll();

    AudioClipPtr clip_;
    float volume_ = 1;
    float pitch_ = 1;
    bool mute_ = false;
    bool loop_ = false;
    bool playing_ = false;
    bool paused_ = false;
    double time_ = 0;
    AudioSystem::Voice voice_;
    std::vector<OneShot> oneShots_;
};

// Registers the audio module's components with the ComponentRegistry.
void RegisterAudioComponents();

}  // namespace eng
