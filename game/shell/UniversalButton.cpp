#include "game/shell/UniversalButton.h"

#include "game/audio/AudioManager.h"
#include "game/audio/SoundsEffect.h"

namespace game {

void UniversalButton::Awake() {
    Button::Awake();
    onClick.AddListener([] {
        if (AudioManager* audio = AudioManager::Instance()) audio->PlayAudio(SoundsEffect::UniversalBtnClick);
    });
}

}  // namespace game
