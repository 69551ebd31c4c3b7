// The advert service through the screens that use it: the music around a rewarded advert that
// the player closes before it pays (the phone sends the app to the background for the advert
// and brings it back when it closes), and around an interstitial that plays over a new level.
#include <SDL.h>

#include <functional>
#include <string>
#include <thread>

#include "game/audio/AudioManager.h"
#include "game/sdk/OnIntersListener.h"
#include "game/sdk/OnRewardListener.h"
#include "game/shell/Adverts.h"
#include "tests/game/boards/BoardGame.h"

namespace game {
namespace {

class AdvertsTest : public BoardGame {
protected:
    void Start() {
        Boot().Frames(2);
        ASSERT_NE(UIManager::Instance(), nullptr);
        SkipTutorial();
    }
    bool MusicOn() {
        AudioManager* audio = AudioManager::Instance();
        return audio && audio->bgAudioSource && audio->bgAudioSource->gameObject()->activeSelf();
    }
    // The app goes to the background and comes back, as around an advert on the phone.
    void AwayAndBack() {
        for (Uint32 type : {SDL_APP_DIDENTERBACKGROUND, SDL_APP_DIDENTERFOREGROUND}) {
            SDL_Event e{};
            e.type = type;
            ASSERT_EQ(SDL_PushEvent(&e), 1);
            host_->Frames(1);
        }
    }
    bool Tap(const std::string& path) {
        const bool done = host_->Run("tap-object " + path);
        EXPECT_TRUE(done) << host_->error();
        host_->Frames(2);
        return done;
    }
};

TEST_F(AdvertsTest, MusicComesBackAfterARewardedAdvertClosedWithoutAReward) {
    struct Case {
        const char* screen;
        std::function<void()> ask;  // opens the screen and presses its advert button
    };
    const Case cases[] = {
        {"shop",
         [this] {
             ui().OpenUI("UIShop", true);
             host_->Wait(0.5);
             ASSERT_TRUE(host_->Run("drag 540 1500 540 500 0.4")) << host_->error();
             host_->Wait(1);
             Tap("trsItemGrid/trsBrainCoinAd/btnAd");
         }},
        {"result screen",
         [this] {
             ui().GetImgCorrect({}, 0);
             host_->Wait(0.4);
             Tap("UILevelPass/Content/BG/trsSuccess/btnAd");
         }},
        {"skip offer",
         [this] {
             record().TipsNum = 1;
             ui().OpenUI("UISKip", true);
             host_->Frames(1);
             Tap("UISKip/BG/btnAd");
         }},
        {"HUD",
         [this] {
             record().TipsNum = 0;
             Tap("UIMain/BG/Bottom/btnTips");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        bridge_->SetResult("RewardAdIsReady", true);
        Start();
        ASSERT_TRUE(MusicOn());
        c.ask();
        const double tips = record().TipsNum;
        ASSERT_EQ(Calls("ShowRewardVideoAd"), 1);
        EXPECT_FALSE(MusicOn());
        host_->Wait(1);
        EXPECT_FALSE(MusicOn());  // the advert is still on

        AwayAndBack();  // closed early: no reward is reported
        EXPECT_TRUE(MusicOn());
        EXPECT_FALSE(Adverts::MusicHeld());
        EXPECT_EQ(record().TipsNum, tips);
        TearDown();
        SetUp();
    }
}

// An advert that never sends the app to the background and never pays holds the music only until
// a level starts. An interstitial over the level that Next opened keeps it off until
// it closes.
TEST_F(AdvertsTest, ALevelStartBringsBackMusicHeldForARewardedAdvertNotForAnInterstitial) {
    bridge_->SetResult("RewardAdIsReady", true);
    bridge_->SetResult("InterstitialIsReady", true);
    Start();
    record().TipsNum = 0;
    Tap("UIMain/BG/Bottom/btnTips");
    EXPECT_FALSE(MusicOn());
    ui().OpenLevel(2);
    host_->Frames(2);
    EXPECT_TRUE(MusicOn());

    ui().GetImgCorrect({}, 0);
    host_->Wait(0.4);
    Tap("UILevelPass/Content/BG/trsSuccess/btnNext");
    ASSERT_EQ(Calls("ShowInterstitialAd"), 1);
    EXPECT_EQ(ui().curLevel, 3);
    EXPECT_FALSE(MusicOn());
    ASSERT_NE(OnIntersListener::Current(), nullptr);
    std::thread([] { OnIntersListener::Current()->onClosed(); }).join();
    EXPECT_FALSE(MusicOn());  // the close is handled on the main thread
    host_->Frames(2);
    EXPECT_TRUE(MusicOn());

    // A reward that arrives after the player came back still pays, with the music on.
    Tap("UIMain/BG/Bottom/btnTips");
    AwayAndBack();
    ASSERT_NE(OnRewardListener::Current(), nullptr);
    std::thread([] { OnRewardListener::Current()->onReward(0.01); }).join();
    host_->Frames(2);
    EXPECT_TRUE(MusicOn());
    EXPECT_EQ(record().ShowAdsTotalTimes, 2);
}

}  // namespace
}  // namespace game
