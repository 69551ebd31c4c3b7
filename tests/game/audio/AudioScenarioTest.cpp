// The audio manager of the real main scene, as the game starts it.
#include <gtest/gtest.h>

#include "engine/host/TestHost.h"
#include "game/GameApp.h"
#include "game/audio/AudioManager.h"
#include "tests/support/GameContentGaps.h"

using namespace eng;
using game::AudioManager;

namespace {

TEST(AudioScenario, FirstRunStartsTheLoopingMusicAndEffectsPlayOnChannelOne) {
    TestHost::Setup s;
    s.config = game::MakeAppConfig();
    s.expectErrors = test_support::GameContentGaps();
    TestHost host(std::move(s));
    ASSERT_TRUE(host.ok());
    host.Frames(3);
    AudioManager* mgr = AudioManager::Instance();
    ASSERT_NE(mgr, nullptr);
    ASSERT_GE(mgr->allAudioSource.size(), 2u);
    AudioSource* music = mgr->bgAudioSource.get();
    ASSERT_NE(music, nullptr);
    ASSERT_TRUE(music->clip());
    EXPECT_EQ(music->clip()->name(), "BGM");
    EXPECT_TRUE(music->isPlaying());
    EXPECT_TRUE(music->loop());
    EXPECT_EQ(music->volume(), 1.f);  // the record's musicVolum on a first run
    EXPECT_EQ(mgr->SoundVolume, 0.5f);

    mgr->PlayAudio(game::SoundsEffect::UniversalBtnClick);
    AudioSource* effect = mgr->allAudioSource[1].get();
    EXPECT_TRUE(effect->isPlaying());
    EXPECT_EQ(effect->volume(), 0.5f);
    host.Wait(0.5);  // the click is over; the music goes on
    EXPECT_FALSE(effect->isPlaying());
    EXPECT_TRUE(music->isPlaying());
}

}  // namespace
