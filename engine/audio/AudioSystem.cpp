#include "engine/audio/AudioSystem.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Log.h"

namespace eng {

namespace {

// The rate of every clip the game ships: loading one needs no resampling (the music alone took about
// 60 ms to resample from 22.05 to 44.1 kHz at start-up).
constexpr int kFrequency = 22050;
constexpr int kChannels = 2;
constexpr int kInitialMixChannels = 16;
static_assert(AudioSystem::kMaxVolume == MIX_MAX_VOLUME);

struct Channel {
    bool used = false;
    float localVolume = 1;
};

struct State {
    bool open = false;
    bool sdlAudio = false;  // our reference on SDL's audio subsystem
    uint64_t session = 1;
    int frequency = 0;
    int bytesPerFrame = 0;
    std::vector<Channel> channels;
};

State& S() {
    static State s;
    return s;
}

int MixVolume(float localVolume) {
    float v = std::clamp(localVolume, 0.f, 1.f) * AudioListener::volume();
    return static_cast<int>(std::lround(v * MIX_MAX_VOLUME));
}

}  // namespace

bool AudioSystem::Init() {
    auto& s = S();
    if (s.open) return true;
    Shutdown();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning(std::string("AudioSystem: no audio subsystem, sound is off: ") + SDL_GetError());
        return false;
    }
    s.sdlAudio = true;
    // OGG support may come from a library loaded at run time; WAV needs nothing.
    if ((Mix_Init(MIX_INIT_OGG) & MIX_INIT_OGG) == 0)
        Log::Warning(std::string("AudioSystem: no OGG decoder, OGG clips will not load: ") + Mix_GetError());
    // No changes allowed: SDL converts to the device, so the mixer's format is exactly the one asked
    // for (this is Mix_OpenAudio with the format fixed) and clip lengths follow from it.
    if (Mix_OpenAudioDevice(kFrequency, MIX_DEFAULT_FORMAT, kChannels, 1024, nullptr, 0) != 0) {
        Log::Warning(std::string("AudioSystem: cannot open the sound device, sound is off: ") +
                     Mix_GetError());
        // SDL's audio subsystem stays up until Shutdown: ending it here waits for the backend's
        // device-watching thread (about 100 ms with ALSA), which delayed the first frame on every
        // machine without sound.
        Mix_Quit();
        return false;
    }
    s.frequency = kFrequency;
    s.bytesPerFrame = kChannels * static_cast<int>(SDL_AUDIO_BITSIZE(MIX_DEFAULT_FORMAT) / 8);
    s.channels.assign(static_cast<size_t>(Mix_AllocateChannels(kInitialMixChannels)), Channel{});
    s.open = true;
    ++s.session;
    return true;
}

void AudioSystem::InitSilent() {
    Shutdown();
}

void AudioSystem::Shutdown() {
    auto& s = S();
    if (s.open) {
        Mix_HaltChannel(-1);
        Mix_CloseAudio();
        Mix_Quit();
    }
    if (s.sdlAudio) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    bool wasOpen = s.open;
    s.open = false;
    s.sdlAudio = false;
    s.frequency = 0;
    s.bytesPerFrame = 0;
    s.channels.clear();
    if (wasOpen) ++s.session;
}

bool AudioSystem::silent() {
    return !S().open;
}

int AudioSystem::channelCount() {
    return static_cast<int>(S().channels.size());
}

int AudioSystem::channelsInUse() {
    auto& c = S().channels;
    return static_cast<int>(std::count_if(c.begin(), c.end(), [](const Channel& ch) { return ch.used; }));
}

namespace {
bool Valid(int channel) {
    return S().open && channel >= 0 && channel < static_cast<int>(S().channels.size());
}
}  // namespace

int AudioSystem::MixerVolume(int channel) {
    return Valid(channel) ? Mix_Volume(channel, -1) : -1;
}
bool AudioSystem::MixerPlaying(int channel) {
    return Valid(channel) && Mix_Playing(channel) != 0;
}
bool AudioSystem::MixerPaused(int channel) {
    return Valid(channel) && Mix_Paused(channel) != 0;
}

int AudioSystem::frequency() {
    return S().frequency;
}
int AudioSystem::bytesPerFrame() {
    return S().bytesPerFrame;
}
uint64_t AudioSystem::session() {
    return S().session;
}

int AudioSystem::FreeChannel() {
    auto& s = S();
    for (size_t i = 0; i < s.channels.size(); ++i)
        if (!s.channels[i].used) return static_cast<int>(i);
    int old = static_cast<int>(s.channels.size());
    int grown = Mix_AllocateChannels(std::max(old * 2, kInitialMixChannels));
    if (grown <= old) {
        Log::Error("AudioSystem: cannot allocate more than " + std::to_string(old) + " mixer channels");
        return -1;
    }
    s.channels.resize(static_cast<size_t>(grown));
    return old;
}

AudioSystem::Voice AudioSystem::Play(AudioClip& clip, bool loop, float localVolume) {
    auto& s = S();
    if (!s.open) return {};
    Mix_Chunk* chunk = clip.chunk();
    if (!chunk) return {};
    int ch = FreeChannel();
    if (ch < 0) return {};
    // Volume first, so the first samples mixed are already at the right level.
    Mix_Volume(ch, MixVolume(localVolume));
    if (Mix_PlayChannel(ch, chunk, loop ? -1 : 0) < 0) {
        Log::Error("AudioSystem: cannot play '" + clip.name() + "': " + Mix_GetError());
        return {};
    }
    s.channels[static_cast<size_t>(ch)] = Channel{true, localVolume};
    return Voice{ch, s.session};
}

bool AudioSystem::Holds(const Voice& v) {
    auto& s = S();
    return v.channel >= 0 && v.session == s.session && s.open &&
           v.channel < static_cast<int>(s.channels.size());
}

void AudioSystem::Release(Voice& v) {
    if (Holds(v)) {
        Mix_HaltChannel(v.channel);
        S().channels[static_cast<size_t>(v.channel)] = Channel{};
    }
    v = Voice{};
}

void AudioSystem::Pause(const Voice& v, bool paused) {
    if (!Holds(v)) return;
    if (paused)
        Mix_Pause(v.channel);
    else
        Mix_Resume(v.channel);
}

void AudioSystem::SetVolume(const Voice& v, float localVolume) {
    if (!Holds(v)) return;
    S().channels[static_cast<size_t>(v.channel)].localVolume = localVolume;
    Mix_Volume(v.channel, MixVolume(localVolume));
}

void AudioSystem::ApplyMasterVolume() {
    auto& s = S();
    if (!s.open) return;
    for (size_t i = 0; i < s.channels.size(); ++i)
        if (s.channels[i].used) Mix_Volume(static_cast<int>(i), MixVolume(s.channels[i].localVolume));
}

}  // namespace eng
