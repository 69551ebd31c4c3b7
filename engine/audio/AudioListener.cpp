#include "engine/audio/AudioListener.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"

namespace eng {

namespace {
float master = 1;
}

float AudioListener::volume() {
    return master;
}

void AudioListener::SetVolume(float v) {
    if (std::isnan(v)) {
        Log::Error("AudioListener::SetVolume: NaN ignored");
        return;
    }
    master = std::clamp(v, 0.f, 1.f);
    AudioSystem::ApplyMasterVolume();
}

}  // namespace eng
