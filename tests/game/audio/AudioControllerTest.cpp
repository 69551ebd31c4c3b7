#include "game/audio/AudioController.h"

#include <gtest/gtest.h>

#include "AudioTestScene.h"
#include "game/audio/AudioSourceType.h"

using namespace eng;
using game::AudioController;
using game::AudioSourceType;

namespace {

class AudioControllerTest : public audiotest::AudioScene {
protected:
    void SetUp() override {
        Start(1.0 / 60.0, R"({"name": "Root", "children": [
            {"name": "BG", "components": [{"type": "AudioSource", "clip": "Sound/BGM", "playOnAwake": false}]},
            {"name": "Ctl", "components": [{"type": "AudioSource", "playOnAwake": false},
                                           {"type": "AudioController", "BGAudioSource": "BG"}]}],
            "components": [{"type": "AudioManager"}]})",
              {{"no UIManager to register with"}});  // the controller alone, without the shell
        host->Frames(1);                             // Start takes the controller's own source
        ctl = root->Find("Ctl")->GetComponent<AudioController>();
        ASSERT_NE(ctl, nullptr);
        ASSERT_TRUE(ctl->OtherAudioSource);
    }
    AudioController* ctl = nullptr;
};

TEST_F(AudioControllerTest, EverySourceTypeHasAClipUnderSound) {
    for (int i = 0; i <= static_cast<int>(AudioSourceType::PassGame); ++i) {
        auto type = static_cast<AudioSourceType>(i);
        ctl->SetPlaySource(type);
        ASSERT_TRUE(ctl->OtherAudioSource->clip()) << i;
        EXPECT_EQ(ctl->OtherAudioSource->clip()->name(), game::AudioSourceTypeName(type));
        EXPECT_TRUE(ctl->OtherAudioSource->isPlaying()) << i;
    }
}

TEST_F(AudioControllerTest, MissingClipLeavesTheSourceSilent) {
    ctl->SetPlaySourceByName("GetCoinSound");
    ctl->IsLoopSource(true);
    EXPECT_TRUE(ctl->OtherAudioSource->loop());
    ctl->SetStopSource();
    EXPECT_FALSE(ctl->OtherAudioSource->isPlaying());
    host->ExpectError("no sound 'Sound/NoSuchSound'");
    ctl->SetPlaySourceByName("NoSuchSound");
    EXPECT_EQ(ctl->OtherAudioSource->clip(), nullptr);
    EXPECT_FALSE(ctl->OtherAudioSource->isPlaying());
    EXPECT_GE(ErrorsWith("NoSuchSound"), 1u);
}

TEST_F(AudioControllerTest, PlaysAndPausesTheBackgroundSource) {
    ASSERT_TRUE(ctl->BGAudioSource);
    ctl->PlayBGSource();
    EXPECT_TRUE(ctl->BGAudioSource->isPlaying());
    ctl->PauseBGSource();
    EXPECT_TRUE(ctl->BGAudioSource->isPaused());
}

}  // namespace
