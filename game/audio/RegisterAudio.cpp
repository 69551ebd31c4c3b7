#include "game/audio/RegisterAudio.h"

#include "engine/core/ComponentRegistry.h"
#include "game/audio/AudioController.h"
#include "game/audio/AudioManager.h"

namespace game {

void RegisterAudioComponents() {
    ComponentRegistry::Register<AudioManager>("AudioManager");
    ComponentRegistry::Register<AudioController>("AudioController");
}

}  // namespace game
