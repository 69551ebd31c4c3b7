#include "game/audio/AudioController.h"

#include <string>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/shell/UIManager.h"

namespace game {

void AudioController::Load(const Fields& f) {
    if (f.Has("BGAudioSource")) BGAudioSource = f.Ref<AudioSource>("BGAudioSource");
}

void AudioController::RemapRefs(const CloneMap& map) {
    BGAudioSource = map.Remap(BGAudioSource);
    OtherAudioSource = map.Remap(OtherAudioSource);
}

void AudioController::Start() {
    if (UIManager* ui = UIManager::Instance())
        ui->audioController = this;
    else
        Log::Error("AudioController::Start: no UIManager to register with");
    OtherAudioSource = GetComponent<AudioSource>();
}

AudioSource* AudioController::Other(std::string_view op) const {
    AudioSource* s = OtherAudioSource.get();
    if (!s)
        Log::Error("AudioController::" + std::string(op) + ": '" +
                   (gameObject() ? gameObject()->Path() : std::string("?")) + "' has no audio source");
    return s;
}

void AudioController::SetPlaySource(AudioSourceType audioSourceType) {
    SetPlaySourceByName(AudioSourceTypeName(audioSourceType));
}

void AudioController::SetPlaySourceByName(std::string_view sourceName) {
    AudioSource* s = Other("SetPlaySourceByName");
    if (!s) return;
    // A path without a clip leaves the source without one (and silent); the loader logs why.
    s->SetClip(AudioClip::Load("Sound/" + std::string(sourceName)));
    s->Play();
}

void AudioController::IsLoopSource(bool isLoop) {
    if (AudioSource* s = Other("IsLoopSource")) s->SetLoop(isLoop);
}

void AudioController::SetStopSource() {
    if (AudioSource* s = Other("SetStopSource")) s->Stop();
}

void AudioController::PlayBGSource() {
    if (AudioSource* s = BGAudioSource.get())
        s->Play();
    else
        Log::Error("AudioController::PlayBGSource: no BGAudioSource assigned");
}

void AudioController::PauseBGSource() {
    if (AudioSource* s = BGAudioSource.get())
        s->Pause();
    else
        Log::Error("AudioController::PauseBGSource: no BGAudioSource assigned");
}

}  // namespace game
