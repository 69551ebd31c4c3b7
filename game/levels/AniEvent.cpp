#include "game/levels/AniEvent.h"

#include "engine/core/GameObject.h"

namespace game {

void AniEvent::Play(const std::string& isplay) {
    if (!looked_) {
        looked_ = true;
        ps = gameObject()->GetComponentInChildren<ParticleSystem>();
    }
    if (!ps) return;
    if (isplay == "play")
        ps->Play(true);
    else
        ps->Stop(true, true);
}

void AniEvent::OnAnimationEvent(const std::string& function, const std::string& argument) {
    if (function == "Play") Play(argument);
}

}  // namespace game
