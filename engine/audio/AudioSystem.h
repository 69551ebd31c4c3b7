#pragma once
// The sound device and its mixer channels. Without a device (no sound card, or InitSilent) the
// engine runs silent: sources keep their whole state and clock, only nothing is heard, so the game
// and its tests behave the same either way.
#include <cstdint>
#include <vector>

namespace eng {

class AudioSource;
class AudioClip;
class AudioListener;

class AudioSystem {
public:
    // Opens the device (22.05 kHz stereo, the rate of the game's clips, so loading them needs no
    // resampling). False, logged once, when it cannot: the run goes on silent.
    static bool Init();
    // Silent on purpose, without touching the device (tests, --no-sound).
    static void InitSilent();
    // Stops every channel and closes the device. Sources keep their state and go on silent.
    static void Shutdown();
    // True unless a device is open.
    static bool silent();
    // Mixer channels allocated now (grown on demand) and how many are held by sources.
    static int channelCount();
    static int channelsInUse();
    // The mixer's own view of a channel (tests, diagnostics): its volume 0..128, or -1 when
    // silent or out of range; whether it is playing (paused counts) or paused.
    static int MixerVolume(int channel);
    static bool MixerPlaying(int channel);
    static bool MixerPaused(int channel);
    static constexpr int kMaxVolume = 128;

private:
    friend class AudioSource;
    friend class AudioClip;
    friend class AudioListener;

    // A held channel. `session` tells a channel of an earlier device apart after Shutdown.
    struct Voice {
        int channel = -1;
        uint64_t session = 0;
    };
    // Starts the clip on a free channel at localVolume (before the master volume). An empty voice
    // when silent or when the mixer refuses (logged).
    static Voice Play(AudioClip& clip, bool loop, float localVolume);
    static bool Holds(const Voice& v);
    static void Release(Voice& v);  // halts the channel and frees it
    static void Pause(const Voice& v, bool paused);
    static void SetVolume(const Voice& v, float localVolume);
    static void ApplyMasterVolume();
    // The device's sample rate, channels and bytes per sample frame; zero when silent.
    static int frequency();
    static int bytesPerFrame();
    // Changes with every Init and Shutdown; clips reload their data when it moves.
    static uint64_t session();

    static int FreeChannel();
};

}  // namespace eng
