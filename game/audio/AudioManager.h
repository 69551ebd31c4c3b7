#pragma once
// All music and effects of the game go through the one AudioManager of the main scene. Its
// channels are the audio sources of its child objects, in child order: channel 0 is the music,
// channel 1 the effects; the pool's spare sources and its template come last.
//
// Prefab fields: "audioList" (clip resource paths, e.g. ["Sound/BGM", "Sound/FindRight"]; a clip's
// key is its file name) and "initAudioPrefabcount" (spare sources, default 3).
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "game/Game.h"
#include "game/audio/AudioObjectPool.h"
#include "game/audio/SoundsEffect.h"

namespace game {

class AudioManager : public Component {
public:
    // The manager of the running scene; null until its object exists and after it is destroyed.
    static AudioManager* Instance();
    // Forgets the instance and puts the engine's master volume back to 1.
    static void ResetForTests();

    std::vector<AudioClipPtr> audioList;
    int32_t initAudioPrefabcount = 3;
    float tempVolume = 1;  // master volume saved while muted
    bool isMute = false;
    float BgMusicVolume = 1;
    float SoundVolume = 0.5f;
    float volumeScale = 1;
    std::map<std::string, AudioClipPtr, std::less<>> audioDic;
    Handle<AudioSource> bgAudioSource;
    std::optional<AudioObjectPool> audioObjectPool;
    std::vector<Handle<AudioSource>> allAudioSource;

    // Muting saves the master volume and silences it; unmuting restores it. While muted the
    // PlayAudio operations do nothing. Setting the current value again changes nothing.
    bool IsMute() const { return isMute; }
    void SetIsMute(bool mute);
    // Stored clamped to 0..1 and, unless muted, made the master volume.
    float VolumeScale() const { return volumeScale; }
    void SetVolumeScale(float scale);

    // Every channel but the music: stop, deactivate, volume 0; or activate and volume 1.
    void CloseAllAudio();
    void OpenAllAudio();
    // One channel; an index outside the channels is logged as an out-of-range error.
    void PauseAudio(int32_t index);
    void ResumeAudio(int32_t index);
    void StopAudio(int32_t index);

    // The "BGM" clip on channel 0, looping, at BgMusicVolume; nothing without the clip.
    void PlayBGM();
    // A named clip as looping music; the channel's volume stays.
    void PlayBGMAudio(std::string_view audioNme);
    // Deactivates and stops the music channel, looping off, volume 0.
    void StopBGM();

    // Plays a clip from its start on a channel. Ends any fade first (unless muted or the channel is
    // missing); an unknown name plays nothing.
    void PlayAudio(int32_t index, std::string_view audioName, float volume, bool isLoop);
    void PlayAudio(int32_t index, std::string_view audioName);  // SoundVolume, no loop
    void PlayAudio(SoundsEffect sound);                         // on channel 1
    void PlayAudio(int32_t index, SoundsEffect sound);

    // Fades of 0.2 volume per second, to exactly 1 or to 0 and stopped. Start them on the manager:
    // mgr->StartRoutine(mgr->AudioFadeIn(1, "BGM", true)).
    Routine AudioFadeIn(int32_t index, std::string audioName, bool isLoop);
    Routine AudioFadedOut(int32_t index);

    // Readies a source for reuse: stopped, no play on enable, no loop, volume 1, no clip, its object
    // named "AudioObjectPool". A null source is ignored.
    static void InitAudioSource(AudioSource* audioSource);
    // Stops the manager's routines (the fades).
    void Destroy();
    // Seconds of the clip of that name, 0 when there is none.
    float GetAudioClip(SoundsEffect sound) const;

    // The channel at index: null when the index is out of range (logged with op) or it is gone.
    AudioSource* Channel(int32_t index, std::string_view op) const;
    AudioClipPtr FindClip(std::string_view name) const;

    void Load(const Fields& f) override;
    void RemapRefs(const CloneMap& map) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    void SetUp();
    bool setUp_ = false;
};

}  // namespace game
