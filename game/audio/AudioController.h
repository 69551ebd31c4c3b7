#pragma once
// Plays clips loaded by resource path ("Sound/" + name) on the audio source of its own object, and
// plays or pauses a background source assigned in the prefab ("BGAudioSource": an object path).
// On its first frame it registers itself as UIManager's audioController.
#include <string_view>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "game/Game.h"
#include "game/audio/AudioSourceType.h"

namespace game {

class AudioController : public Component {
public:
    Handle<AudioSource> BGAudioSource;
    Handle<AudioSource> OtherAudioSource;

    // Loads "Sound/<name>" into OtherAudioSource (no clip when there is none) and plays it.
    void SetPlaySource(AudioSourceType audioSourceType);
    void SetPlaySourceByName(std::string_view sourceName);
    void IsLoopSource(bool isLoop);
    void SetStopSource();
    void PlayBGSource();
    void PauseBGSource();

    void Load(const Fields& f) override;
    void RemapRefs(const CloneMap& map) override;

protected:
    void Start() override;

private:
    AudioSource* Other(std::string_view op) const;
};

}  // namespace game
