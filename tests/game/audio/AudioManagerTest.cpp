#include "game/audio/AudioManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "AudioTestScene.h"
#include "engine/audio/AudioListener.h"

using namespace eng;
using game::AudioManager;
using game::SoundsEffect;

namespace {

class AudioManagerTest : public audiotest::AudioScene {};

TEST_F(AudioManagerTest, SetsUpChannelsPoolAndClipTable) {
    EXPECT_EQ(AudioManager::Instance(), mgr);
    // Music, Effect, then three spare copies and the template itself.
    ASSERT_EQ(root->childCount(), 6);
    ASSERT_EQ(mgr->allAudioSource.size(), 6u);
    EXPECT_EQ(mgr->bgAudioSource.get(), Music());
    EXPECT_EQ(Music()->gameObject()->name(), "Music");
    EXPECT_EQ(Effect()->gameObject()->name(), "Effect");
    ASSERT_TRUE(mgr->audioObjectPool);
    EXPECT_EQ(mgr->audioObjectPool->pool.size(), 3u);
    for (int i = 2; i < 5; ++i) EXPECT_FALSE(root->GetChild(i)->activeSelf()) << i;
    EXPECT_EQ(root->GetChild(5)->name(), "AudioObjectPool");
    EXPECT_FALSE(mgr->allAudioSource[5]->playOnAwake);
    EXPECT_EQ(mgr->audioDic.size(), 6u);
    EXPECT_TRUE(mgr->audioDic.count("CorrectOperation"));

    // Disabling and enabling again must not add a second pool.
    root->SetActive(false);
    root->SetActive(true);
    EXPECT_EQ(root->childCount(), 6);
}

TEST_F(AudioManagerTest, EveryEffectHasAClipAndTheMusicIsLong) {
    for (auto s : {SoundsEffect::CorrectOperation, SoundsEffect::OpenLevelPass, SoundsEffect::OperationFailed,
                   SoundsEffect::UniversalBtnClick, SoundsEffect::FindRight}) {
        float len = mgr->GetAudioClip(s);
        EXPECT_GT(len, 0.02f) << game::SoundsEffectName(s);
        EXPECT_LT(len, 3.f) << game::SoundsEffectName(s);
    }
    EXPECT_GE(mgr->GetAudioClip(SoundsEffect::BGM), 30.f);
    EXPECT_EQ(mgr->GetAudioClip(static_cast<SoundsEffect>(42)), 0.f);
}

TEST_F(AudioManagerTest, MusicLoopsPastTheEndOfItsClip) {
    Start(0.25);
    mgr->BgMusicVolume = 0.8f;
    mgr->PlayBGM();
    float len = mgr->GetAudioClip(SoundsEffect::BGM);
    ASSERT_TRUE(Music()->isPlaying());
    EXPECT_TRUE(Music()->loop());
    EXPECT_FLOAT_EQ(Music()->volume(), 0.8f);
    host->Wait(len + 2);
    EXPECT_TRUE(Music()->isPlaying());
    EXPECT_LT(Music()->time(), 3.f);  // wrapped round to the start
}

TEST_F(AudioManagerTest, StoppedMusicPlaysSilentlyWhenMusicIsOff) {
    mgr->BgMusicVolume = 0;  // the record's musicVolum was 0 at start
    mgr->StopBGM();
    EXPECT_FALSE(Music()->gameObject()->activeSelf());
    EXPECT_FALSE(Music()->isPlaying());
    mgr->PlayBGM();  // an advert's end
    EXPECT_TRUE(Music()->gameObject()->activeSelf());
    EXPECT_TRUE(Music()->isPlaying());
    EXPECT_EQ(Music()->volume(), 0.f);

    mgr->SetVolumeScale(0.5f);
    Music()->SetVolume(0.3f);
    mgr->PlayBGMAudio("FindRight");  // any clip as music; the volume stays
    EXPECT_EQ(Music()->clip()->name(), "FindRight");
    EXPECT_TRUE(Music()->loop());
    EXPECT_FLOAT_EQ(Music()->volume(), 0.3f);
    mgr->PlayBGMAudio("NoSuchClip");
    EXPECT_EQ(Music()->clip()->name(), "FindRight");
}

TEST_F(AudioManagerTest, MuteSilencesMasterAndBlocksPlayAudio) {
    mgr->SetVolumeScale(0.6f);
    mgr->SetIsMute(true);
    EXPECT_EQ(AudioListener::volume(), 0.f);
    EXPECT_FLOAT_EQ(mgr->tempVolume, 0.6f);
    mgr->PlayAudio(SoundsEffect::CorrectOperation);
    EXPECT_FALSE(Effect()->isPlaying());

    // Muting twice keeps the real volume to come back to.
    mgr->SetIsMute(true);
    mgr->SetIsMute(false);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0.6f);
    // Unmuting when not muted changes nothing.
    mgr->SetIsMute(false);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0.6f);
    mgr->PlayAudio(SoundsEffect::CorrectOperation);
    EXPECT_TRUE(Effect()->isPlaying());
}

TEST_F(AudioManagerTest, VolumeScaleIsClampedAndHeldWhileMuted) {
    struct Case {
        float in, stored;
    };
    for (Case c : {Case{1.7f, 1.f}, Case{-0.5f, 0.f}, Case{0.25f, 0.25f}, Case{1.f, 1.f}}) {
        mgr->SetVolumeScale(c.in);
        EXPECT_EQ(mgr->VolumeScale(), c.stored) << c.in;
        EXPECT_EQ(AudioListener::volume(), c.stored) << c.in;
    }
    host->ExpectError("NaN ignored");
    mgr->SetVolumeScale(NAN);
    EXPECT_EQ(mgr->VolumeScale(), 1.f);
    EXPECT_EQ(ErrorsWith("NaN"), 1u);

    mgr->SetIsMute(true);
    mgr->SetVolumeScale(0.4f);
    EXPECT_FLOAT_EQ(mgr->VolumeScale(), 0.4f);
    EXPECT_EQ(AudioListener::volume(), 0.f);
}

TEST_F(AudioManagerTest, FadeInEndsAtExactlyOne) {
    for (double dt : {1.0 / 60.0, 0.1, 0.7}) {
        Start(dt);
        mgr->StartRoutine(mgr->AudioFadeIn(1, "BGM", true));
        EXPECT_TRUE(Effect()->isPlaying());
        EXPECT_TRUE(Effect()->loop());
        EXPECT_LE(Effect()->volume(), 0.2 * dt + 1e-5) << dt;  // from silence, one step at most
        host->Wait(4.2);
        EXPECT_LT(Effect()->volume(), 0.98f) << dt;  // 0.2 a second
        host->Wait(1.5);
        EXPECT_EQ(Effect()->volume(), 1.f) << dt;
    }
}

TEST_F(AudioManagerTest, FadeOutEndsAtZeroAndStops) {
    mgr->PlayAudio(1, "BGM", 1.f, true);
    mgr->StartRoutine(mgr->AudioFadedOut(1));
    host->Wait(4.5);
    EXPECT_TRUE(Effect()->isPlaying());
    EXPECT_GT(Effect()->volume(), 0.f);
    host->Wait(1.0);
    EXPECT_EQ(Effect()->volume(), 0.f);
    EXPECT_FALSE(Effect()->isPlaying());

    // A fade-out on a silent channel does nothing.
    mgr->PlayAudio(1, "BGM", 0.f, true);
    mgr->StartRoutine(mgr->AudioFadedOut(1));
    host->Wait(0.5);
    EXPECT_TRUE(Effect()->isPlaying());
}

TEST_F(AudioManagerTest, PlayAudioStopsAFadeUnlessMuted) {
    mgr->StartRoutine(mgr->AudioFadeIn(1, "BGM", true));
    host->Wait(1);
    mgr->SetIsMute(true);
    mgr->PlayAudio(1, "NoSuchClip");
    host->Wait(1);
    float fading = Effect()->volume();
    EXPECT_NEAR(fading, 0.4f, 0.02f);  // muted: the fade went on

    mgr->SetIsMute(false);
    mgr->PlayAudio(1, "NoSuchClip");  // no clip, but the fade still ends
    host->Wait(1);
    EXPECT_EQ(Effect()->volume(), fading);
    EXPECT_EQ(Effect()->clip()->name(), "BGM");
}

TEST_F(AudioManagerTest, SameEffectTwiceRestartsFromTheStart) {
    mgr->SoundVolume = 0.5f;
    mgr->PlayAudio(SoundsEffect::OpenLevelPass);
    host->Wait(0.5);
    EXPECT_NEAR(Effect()->time(), 0.5f, 0.02f);
    mgr->PlayAudio(SoundsEffect::OpenLevelPass);
    EXPECT_TRUE(Effect()->isPlaying());
    EXPECT_EQ(Effect()->time(), 0.f);
    EXPECT_FLOAT_EQ(Effect()->volume(), 0.5f);
    EXPECT_FALSE(Effect()->loop());
    EXPECT_FALSE(Music()->isPlaying());  // effects never land on the music channel
}

TEST_F(AudioManagerTest, ChannelOutOfRangeIsLoggedAndPlaysNothing) {
    const std::vector<std::function<void()>> ops = {
        [&] { mgr->PlayAudio(6, "CorrectOperation"); },
        [&] { mgr->PlayAudio(-1, SoundsEffect::FindRight); },
        [&] { mgr->PlayAudio(99, "BGM", 1.f, true); },
        [&] { mgr->PauseAudio(6); },
        [&] { mgr->ResumeAudio(-3); },
        [&] { mgr->StopAudio(100); },
        [&] { mgr->StartRoutine(mgr->AudioFadeIn(6, "BGM", false)); },
        [&] { mgr->StartRoutine(mgr->AudioFadedOut(-1)); },
    };
    host->ExpectError("out of range");
    for (size_t i = 0; i < ops.size(); ++i) {
        ops[i]();
        EXPECT_EQ(ErrorsWith("out of range"), i + 1) << "operation " << i;
    }
    host->Frames(2);
    for (auto& s : mgr->allAudioSource) EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioManagerTest, PauseResumeAndStopOneChannel) {
    mgr->PlayAudio(SoundsEffect::OpenLevelPass);
    mgr->PauseAudio(1);
    EXPECT_TRUE(Effect()->isPaused());
    host->Wait(0.3);
    EXPECT_EQ(Effect()->time(), 0.f);
    mgr->ResumeAudio(1);
    EXPECT_TRUE(Effect()->isPlaying());
    mgr->StopAudio(1);
    EXPECT_FALSE(Effect()->isPlaying());
}

TEST_F(AudioManagerTest, CloseAndOpenAllLeaveTheMusicAlone) {
    mgr->BgMusicVolume = 0.7f;
    mgr->SoundVolume = 0.5f;
    mgr->PlayBGM();
    mgr->PlayAudio(SoundsEffect::FindRight);
    mgr->CloseAllAudio();
    EXPECT_FALSE(Effect()->isPlaying());
    EXPECT_FALSE(Effect()->gameObject()->activeSelf());
    EXPECT_EQ(Effect()->volume(), 0.f);
    EXPECT_TRUE(Music()->isPlaying());
    EXPECT_TRUE(Music()->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(Music()->volume(), 0.7f);

    mgr->OpenAllAudio();
    EXPECT_TRUE(Effect()->gameObject()->activeSelf());
    EXPECT_EQ(Effect()->volume(), 1.f);
    EXPECT_TRUE(Music()->isPlaying());
    EXPECT_FLOAT_EQ(Music()->volume(), 0.7f);

    // Sound off: the next effect activates its channel again, at SoundVolume 0.
    mgr->CloseAllAudio();
    mgr->SoundVolume = 0;
    mgr->PlayAudio(SoundsEffect::FindRight);
    EXPECT_TRUE(Effect()->gameObject()->activeSelf());
    EXPECT_TRUE(Effect()->isPlaying());
    EXPECT_EQ(Effect()->volume(), 0.f);
}

TEST_F(AudioManagerTest, InitAudioSourceReadiesASourceForReuse) {
    mgr->PlayAudio(1, "BGM", 0.3f, true);
    Effect()->playOnAwake = true;
    AudioManager::InitAudioSource(Effect());
    EXPECT_FALSE(Effect()->isPlaying());
    EXPECT_FALSE(Effect()->playOnAwake);
    EXPECT_FALSE(Effect()->loop());
    EXPECT_EQ(Effect()->volume(), 1.f);
    EXPECT_EQ(Effect()->clip(), nullptr);
    EXPECT_EQ(Effect()->gameObject()->name(), "AudioObjectPool");
    AudioManager::InitAudioSource(nullptr);
}

TEST_F(AudioManagerTest, PoolHandsOutOldestFirstAndNeverGrowsOnItsOwn) {
    auto& pool = *mgr->audioObjectPool;
    GameObject* first = pool.pool[0].get();
    GameObject* second = pool.pool[1].get();
    EXPECT_EQ(pool.GetInstance(), first);
    EXPECT_TRUE(first->activeSelf());
    pool.ReleaseInstance(first);
    EXPECT_FALSE(first->activeSelf());
    EXPECT_EQ(pool.pool.back().get(), first);
    EXPECT_EQ(pool.GetInstance(), second);
    pool.GetInstance();
    pool.GetInstance();
    host->ExpectError("the pool is empty");
    EXPECT_EQ(pool.GetInstance(), nullptr);
    EXPECT_EQ(ErrorsWith("out of range"), 1u);
    EXPECT_EQ(root->childCount(), 6);
    EXPECT_NE(pool.AllLocateInstance(), nullptr);
    EXPECT_EQ(root->childCount(), 7);
}

TEST_F(AudioManagerTest, DuplicateClipNamesAreASetupErrorThatKeepsTheFirst) {
    Start(1.0 / 60.0, R"({"components": [{"type": "AudioManager", "initAudioPrefabcount": 1,
        "audioList": ["Sound/BGM", "Sound/BGM", "Sound/NoSuchClip"]}],
        "children": [{"name": "Music", "components": [{"type": "AudioSource", "playOnAwake": false}]}]})",
          {{"two clips are named 'BGM'"}, {"NoSuchClip"}});
    EXPECT_EQ(ErrorsWith("two clips are named 'BGM'"), 1u);
    EXPECT_GE(ErrorsWith("NoSuchClip"), 1u);
    EXPECT_EQ(mgr->audioDic.size(), 1u);
    EXPECT_EQ(mgr->allAudioSource.size(), 3u);  // Music, one spare, the template
    mgr->PlayBGM();
    EXPECT_TRUE(Music()->isPlaying());
}

TEST_F(AudioManagerTest, DestroyEndsFadesAndInstanceGoesWithTheObject) {
    mgr->StartRoutine(mgr->AudioFadeIn(1, "BGM", true));
    host->Wait(1);
    float v = Effect()->volume();
    mgr->Destroy();
    host->Wait(1);
    EXPECT_EQ(Effect()->volume(), v);
    GameObject::Destroy(root);
    EXPECT_EQ(AudioManager::Instance(), nullptr);
    host->Frames(1);
}

}  // namespace
