#pragma once
// Starts and stops the particles below its object from animation events: Play("play") plays
// them, any other text stops them and clears what is on screen.
#include <string>

#include "engine/anim/AnimationEventReceiver.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/core/Component.h"
#include "game/Game.h"

namespace game {

class AniEvent : public Component, public IAnimationEventReceiver {
public:
    Handle<ParticleSystem> ps;  // the first particle system in the children, found on first use

    void Play(const std::string& isplay);

    void OnAnimationEvent(const std::string& function, const std::string& argument) override;

private:
    bool looked_ = false;
};

}  // namespace game
