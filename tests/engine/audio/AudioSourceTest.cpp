#include "engine/audio/AudioSource.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "TestWav.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/TimeState.h"
#include "engine/resources/Resources.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {

enum class Mode { Device, Silent };
void PrintTo(Mode m, std::ostream* os) {
    *os << (m == Mode::Device ? "Device" : "Silent");
}

// Run by hand or by a ctest that lost the variable, the tests must still not reach real speakers.
void UseDummyDriverUnlessSet() {
    const char* d = std::getenv("SDL_AUDIODRIVER");
    if (!d || !*d) ::setenv("SDL_AUDIODRIVER", "dummy", 1);
}

// Every test runs twice: with the dummy device open, and with no device at all.
class AudioTest : public ::testing::TestWithParam<Mode> {
protected:
    void SetUp() override {
        UseDummyDriverUnlessSet();
        hook = Log::AddHook([this](const std::string& m, const std::string&, LogType t) {
            if (t == LogType::Error) errors.push_back(m);
        });
        Log::SetConsoleEnabled(false);
        dir = fs::temp_directory_path() / ("hf-audio-" + std::to_string(::getpid()));
        testwav::Write(dir / "Audio/half.wav", testwav::Wav(22050, 1, 16, 0.5));
        // Long enough that the real device cannot finish it while a loaded machine runs the test.
        testwav::Write(dir / "Audio/long.wav", testwav::Wav(22050, 1, 16, 20));
        testwav::Write(dir / "Audio/fifth.wav", testwav::Wav(44100, 2, 8, 0.2));
        testwav::Write(dir / "Audio/broken.wav", "RIFF\x04\0\0\0WAVE");
        Resources::SetRoot(dir);
        AudioClip::ClearCache();
        AudioListener::SetVolume(1);
        if (device()) {
            ASSERT_TRUE(AudioSystem::Init()) << "SDL_AUDIODRIVER=dummy should open";
            ASSERT_FALSE(AudioSystem::silent());
        } else {
            AudioSystem::InitSilent();
            ASSERT_TRUE(AudioSystem::silent());
        }
        Time::SetFixedStep(0.1);
        scene.MakeCurrent();
        half = AudioClip::Load("Audio/half");
        ASSERT_TRUE(half);
    }
    void TearDown() override {
        scene.Clear();
        half.reset();
        AudioClip::ClearCache();
        AudioSystem::Shutdown();
        AudioListener::SetVolume(1);
        Log::RemoveHook(hook);
        Log::SetConsoleEnabled(true);
        fs::remove_all(dir);
    }
    bool device() const { return GetParam() == Mode::Device; }
    AudioSource* NewSource(const AudioClipPtr& clip, const char* name = "src") {
        auto* s = scene.CreateObject(name)->AddComponent<AudioSource>();
        s->SetClip(clip);
        return s;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) scene.Frame();
    }
    bool Logged(const std::string& part) const {
        for (auto& e : errors)
            if (e.find(part) != std::string::npos) return true;
        return false;
    }
    // What the mixer says about a channel; in silent mode there is none to ask.
    void ExpectChannel(const AudioSource* s, bool playing, bool paused) const {
        if (!device()) {
            EXPECT_EQ(s->channel(), -1);
            return;
        }
        int ch = s->channel();
        ASSERT_EQ(ch >= 0, playing || paused);
        if (ch < 0) return;
        EXPECT_EQ(AudioSystem::MixerPlaying(ch), playing || paused);
        EXPECT_EQ(AudioSystem::MixerPaused(ch), paused);
    }

    TimeState clock;  // the test's own, fresh each time; it outlives the scene
    Scene scene;
    fs::path dir;
    AudioClipPtr half;
    std::vector<std::string> errors;
    int hook = 0;
};

TEST_P(AudioTest, ClipLengthNameAndCache) {
    EXPECT_NEAR(half->length(), 0.5f, 1e-3f);
    EXPECT_EQ(half->name(), "half");
    EXPECT_EQ(AudioClip::Load("Audio/half"), half);
    auto fifth = AudioClip::Load("Audio/fifth");
    ASSERT_TRUE(fifth);
    EXPECT_NEAR(fifth->length(), 0.2f, 1e-3f);
}

TEST_P(AudioTest, PlayPauseUnPauseStop) {
    auto* s = NewSource(AudioClip::Load("Audio/long"));
    EXPECT_FALSE(s->isPlaying());
    s->Play();
    EXPECT_TRUE(s->isPlaying());
    ExpectChannel(s, true, false);
    Frames(2);
    EXPECT_NEAR(s->time(), 0.2f, 1e-4f);

    s->Pause();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(s->isPaused());
    ExpectChannel(s, false, true);
    Frames(3);
    EXPECT_NEAR(s->time(), 0.2f, 1e-4f) << "time stands still while paused";

    s->UnPause();
    EXPECT_TRUE(s->isPlaying());
    ExpectChannel(s, true, false);
    Frames(1);
    EXPECT_NEAR(s->time(), 0.3f, 1e-4f);

    int ch = s->channel();
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_FALSE(s->isPaused());
    EXPECT_EQ(s->time(), 0.f);
    EXPECT_EQ(s->channel(), -1);
    EXPECT_FALSE(AudioSystem::MixerPlaying(ch));
    EXPECT_EQ(AudioSystem::channelsInUse(), 0);

    // Pause and UnPause on a stopped source change nothing; Play restarts from 0.
    s->Pause();
    s->UnPause();
    EXPECT_FALSE(s->isPlaying());
    s->Play();
    Frames(1);
    s->Play();
    EXPECT_EQ(s->time(), 0.f);
    EXPECT_EQ(AudioSystem::channelsInUse(), device() ? 1 : 0);
}

TEST_P(AudioTest, NonLoopingClipEndsAfterItsLengthAndLoopKeepsGoing) {
    auto* once = NewSource(half, "once");
    auto* looped = NewSource(half, "looped");
    looped->SetLoop(true);
    once->Play();
    looped->Play();
    Frames(4);
    EXPECT_TRUE(once->isPlaying());
    Frames(2);
    EXPECT_FALSE(once->isPlaying()) << "0.6 s into a 0.5 s clip";
    EXPECT_EQ(once->time(), 0.f);
    EXPECT_EQ(once->channel(), -1);

    Frames(6);  // 1.2 s in all
    EXPECT_TRUE(looped->isPlaying());
    EXPECT_NEAR(looped->time(), 0.2f, 1e-3f);
    ExpectChannel(looped, true, false);
    EXPECT_EQ(AudioSystem::channelsInUse(), device() ? 1 : 0);
}

TEST_P(AudioTest, DisablingOrDestroyingStopsTheChannel) {
    auto* s = NewSource(half);
    s->Play();
    int ch = s->channel();
    s->SetEnabled(false);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_FALSE(AudioSystem::MixerPlaying(ch));
    s->Play();  // refused while disabled
    EXPECT_FALSE(s->isPlaying());

    s->SetEnabled(true);  // playOnAwake plays on every enable
    EXPECT_TRUE(s->isPlaying());
    ch = s->channel();
    s->gameObject()->SetActive(false);
    EXPECT_FALSE(s->isPlaying());
    s->playOnAwake = false;
    s->gameObject()->SetActive(true);
    EXPECT_FALSE(s->isPlaying());

    s->Play();
    ch = s->channel();
    GameObject::Destroy(s->gameObject());
    EXPECT_FALSE(AudioSystem::MixerPlaying(ch));
    EXPECT_EQ(AudioSystem::channelsInUse(), 0);
    Frames(1);
}

TEST_P(AudioTest, OneShotsPlayBesideTheClipUntilTheirLength) {
    auto fifth = AudioClip::Load("Audio/fifth");
    auto* s = NewSource(half);
    s->Play();
    s->PlayOneShot(fifth, 0.5f);
    s->PlayOneShot(fifth);
    EXPECT_EQ(s->oneShotCount(), 2);
    EXPECT_EQ(AudioSystem::channelsInUse(), device() ? 3 : 0);
    Frames(3);
    EXPECT_EQ(s->oneShotCount(), 0);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(AudioSystem::channelsInUse(), device() ? 1 : 0);

    s->PlayOneShot(fifth);
    s->Stop();
    EXPECT_EQ(s->oneShotCount(), 0);
    EXPECT_EQ(AudioSystem::channelsInUse(), 0);
    s->PlayOneShot(nullptr);  // ignored
    EXPECT_EQ(s->oneShotCount(), 0);
}

TEST_P(AudioTest, MissingOrBrokenClipIsLoggedAndPlayDoesNothing) {
    EXPECT_FALSE(AudioClip::Load("Audio/none"));
    EXPECT_TRUE(Logged("Audio/none"));
    EXPECT_FALSE(AudioClip::Load("Audio/broken"));
    EXPECT_TRUE(Logged("broken.wav"));

    auto* s = NewSource(nullptr);
    s->Play();
    EXPECT_FALSE(s->isPlaying());
    Frames(2);
    EXPECT_EQ(s->time(), 0.f);
    EXPECT_EQ(AudioSystem::channelsInUse(), 0);
}

TEST_P(AudioTest, ShutdownKeepsStateAndANewDeviceGetsChannelsAgain) {
    auto* s = NewSource(half);
    s->SetLoop(true);
    s->Play();
    AudioSystem::Shutdown();
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(s->channel(), -1);
    Frames(2);
    EXPECT_NEAR(s->time(), 0.2f, 1e-4f);

    if (!device()) return;
    ASSERT_TRUE(AudioSystem::Init());
    s->Play();  // the clip decodes again for the new device
    EXPECT_GE(s->channel(), 0);
    EXPECT_TRUE(AudioSystem::MixerPlaying(s->channel()));
    s->Stop();
}

TEST_P(AudioTest, ChannelsGrowOnDemand) {
    std::vector<AudioSource*> sources;
    for (int i = 0; i < 40; ++i) {
        sources.push_back(NewSource(half));
        sources.back()->Play();
    }
    for (auto* s : sources) EXPECT_TRUE(s->isPlaying());
    if (!device()) return;
    std::vector<int> channels;
    for (auto* s : sources) channels.push_back(s->channel());
    std::sort(channels.begin(), channels.end());
    EXPECT_EQ(std::unique(channels.begin(), channels.end()), channels.end()) << "one channel each";
    EXPECT_GE(channels.front(), 0);
    EXPECT_GE(AudioSystem::channelCount(), 40);
    EXPECT_EQ(AudioSystem::channelsInUse(), 40);
}

// Only a device has channels to read back.
class AudioDeviceTest : public AudioTest {};

TEST_P(AudioDeviceTest, MasterTimesSourceVolumeReachesTheChannel) {
    auto* s = NewSource(AudioClip::Load("Audio/long"));
    AudioListener::SetVolume(0.5f);
    s->SetVolume(0.5f);
    s->Play();
    int ch = s->channel();
    ASSERT_GE(ch, 0);
    struct Step {
        float master, volume;
        bool mute;
        int expected;
    };
    const Step steps[] = {
        {0.5f, 0.5f, false, 32},
        {0.5f, 1.f, false, 64},
        {1.f, 1.f, false, AudioSystem::kMaxVolume},
        {1.f, 1.f, true, 0},
        {1.f, 0.25f, false, 32},
        {2.f, 3.f, false, AudioSystem::kMaxVolume},  // clamped
        {-1.f, 1.f, false, 0},
    };
    for (const auto& st : steps) {
        AudioListener::SetVolume(st.master);
        s->SetVolume(st.volume);
        s->SetMute(st.mute);
        EXPECT_EQ(AudioSystem::MixerVolume(ch), st.expected)
            << "master " << st.master << " volume " << st.volume << " mute " << st.mute;
    }
    AudioListener::SetVolume(1);
    s->SetVolume(1);
    s->SetMute(false);
    // On a fresh device the clip has the first channel, so a one-shot takes the next free one.
    ASSERT_EQ(ch, 0);
    s->PlayOneShot(half, 0.5f);
    EXPECT_EQ(AudioSystem::MixerVolume(1), 64) << "volume * scale";
    s->SetVolume(0.5f);
    EXPECT_EQ(AudioSystem::MixerVolume(1), 32);
    AudioListener::SetVolume(0.5f);
    EXPECT_EQ(AudioSystem::MixerVolume(1), 16);
    s->SetMute(true);
    EXPECT_EQ(AudioSystem::MixerVolume(1), 0);
}

// Prefab fields, as the loader would hand them over.
class MapFields : public Fields {
public:
    std::map<std::string, std::string, std::less<>> strings;
    std::map<std::string, float, std::less<>> numbers;
    mutable std::vector<std::string> faults;

    bool Has(std::string_view k) const override { return strings.count(k) || numbers.count(k); }
    float Number(std::string_view k, float d) const override {
        auto it = numbers.find(k);
        return it == numbers.end() ? d : it->second;
    }
    int Int(std::string_view k, int d) const override {
        return static_cast<int>(Number(k, static_cast<float>(d)));
    }
    bool Bool(std::string_view k, bool d) const override { return Number(k, d ? 1.f : 0.f) != 0; }
    std::string String(std::string_view k, std::string_view d) const override {
        auto it = strings.find(k);
        return it == strings.end() ? std::string(d) : it->second;
    }
    Vec2 Vector2(std::string_view, Vec2 d) const override { return d; }
    Vec3 Vector3(std::string_view, Vec3 d) const override { return d; }
    Color GetColor(std::string_view, Color d) const override { return d; }
    std::vector<std::string> Strings(std::string_view) const override { return {}; }
    std::vector<float> Numbers(std::string_view) const override { return {}; }
    GameObject* Object(std::string_view) const override { return nullptr; }
    std::vector<GameObject*> Objects(std::string_view) const override { return {}; }
    std::vector<std::unique_ptr<Fields>> List(std::string_view) const override { return {}; }
    void Fault(std::string_view m) const override { faults.emplace_back(m); }
};

TEST_P(AudioTest, PrefabFieldsAndCloning) {
    RegisterAudioComponents();
    GameObject* holder = scene.CreateObject("holder");
    holder->SetActive(false);
    auto* s = static_cast<AudioSource*>(scene.CreateObject("s", holder)->AddComponent("AudioSource"));
    ASSERT_TRUE(s);
    MapFields f;
    f.strings["clip"] = "Audio/half";
    f.numbers = {{"volume", 0.25f}, {"loop", 1}, {"playOnAwake", 1}, {"mute", 1}};
    s->Load(f);
    EXPECT_EQ(s->clip(), half);
    EXPECT_FLOAT_EQ(s->volume(), 0.25f);
    EXPECT_TRUE(s->loop());
    EXPECT_TRUE(s->mute());
    EXPECT_TRUE(f.faults.empty());

    holder->SetActive(true);
    EXPECT_TRUE(s->isPlaying()) << "playOnAwake";
    if (device()) {
        EXPECT_EQ(AudioSystem::MixerVolume(s->channel()), 0) << "muted";
    }

    GameObject* copy = GameObject::Instantiate(holder, nullptr);
    auto* c = copy->GetComponentInChildren<AudioSource>();
    ASSERT_TRUE(c);
    EXPECT_EQ(c->clip(), half);
    EXPECT_TRUE(c->isPlaying()) << "the copy plays on its own awake";
    if (device()) {
        EXPECT_NE(c->channel(), s->channel());
    }

    MapFields missing;
    missing.strings["clip"] = "Audio/none";
    auto* m = scene.CreateObject("m")->AddComponent<AudioSource>();
    m->Load(missing);
    EXPECT_FALSE(m->clip());
    ASSERT_EQ(missing.faults.size(), 1u);
    EXPECT_NE(missing.faults[0].find("Audio/none"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Modes, AudioTest, ::testing::Values(Mode::Device, Mode::Silent),
                         [](const auto& info) { return info.param == Mode::Device ? "Device" : "Silent"; });
INSTANTIATE_TEST_SUITE_P(Modes, AudioDeviceTest, ::testing::Values(Mode::Device));

// No audio driver, or a driver whose device cannot be opened (SDL's audio stays up until Shutdown
// then): logged once, silent, and the next Init opens a device normally.
TEST(AudioSystem, NoDeviceIsLoggedOnceAndRunsSilent) {
    std::string oldDriver = std::getenv("SDL_AUDIODRIVER") ? std::getenv("SDL_AUDIODRIVER") : "";
    int warnings = 0;
    int hook = Log::AddHook([&](const std::string& m, const std::string&, LogType t) {
        if (t == LogType::Warning && m.find("AudioSystem") != std::string::npos) ++warnings;
    });
    Log::SetConsoleEnabled(false);
    ::setenv("AUDIODEV", "qq-no-such-device", 1);
    for (const char* driver : {"no-such-driver", "alsa"}) {
        ::setenv("SDL_AUDIODRIVER", driver, 1);
        warnings = 0;
        EXPECT_FALSE(AudioSystem::Init()) << driver;
        EXPECT_TRUE(AudioSystem::silent()) << driver;
        EXPECT_EQ(warnings, 1) << driver;
        EXPECT_EQ(AudioSystem::MixerVolume(0), -1) << driver;
        AudioSystem::Shutdown();
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        EXPECT_TRUE(AudioSystem::Init()) << "after " << driver;
        AudioSystem::Shutdown();
    }
    ::unsetenv("AUDIODEV");
    Log::RemoveHook(hook);
    Log::SetConsoleEnabled(true);
    if (oldDriver.empty())
        ::unsetenv("SDL_AUDIODRIVER");
    else
        ::setenv("SDL_AUDIODRIVER", oldDriver.c_str(), 1);
}

}  // namespace
