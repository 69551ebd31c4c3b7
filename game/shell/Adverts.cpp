#include "game/shell/Adverts.h"

#include <memory>
#include <utility>

#include "game/audio/AudioManager.h"
#include "game/sdk/OnIntersListener.h"
#include "game/sdk/OnRewardListener.h"
#include "game/sdk/TalvikApp.h"
#include "game/shell/EventManager.h"
#include "game/shell/UIManager.h"
#include "game/util/Tool.h"

namespace game {
namespace {

constexpr double kNoAdvertText = 17;  // "No advertising"

// What holds the music off; main thread only (the service's callers and its queued work).
enum class Hold { None, Interstitial, Rewarded };
Hold& Held() {
    static Hold held = Hold::None;
    return held;
}

void Send(const AdEvent& event) {
    if (!event.empty()) TalvikApp::CustomEvent(event.name, event.value);
}

void StopMusic(Hold hold) {
    Held() = hold;
    if (AudioManager* audio = AudioManager::Instance()) audio->StopBGM();
}

void PlayMusic() {
    Held() = Hold::None;
    if (AudioManager* audio = AudioManager::Instance()) audio->PlayBGM();
}

}  // namespace

void Adverts::ShowRewarded(const AdPlacement& placement, std::function<void()> onReward) {
    Send(placement.asked);
    if (TalvikApp::RewardAdIsReady()) {
        StopMusic(Hold::Rewarded);
    } else if (UIManager* ui = UIManager::Instance()) {
        ui->ShowTips(Tool::GetLanguageStr(kNoAdvertText), 1);
    }
    // The callback must not read the record or the screens: what it needs is taken now.
    TalvikApp::ShowRewardVideoAd(std::make_shared<OnRewardListener>(
        [rewarded = placement.rewarded, onReward = std::move(onReward)](double) {
            Send(rewarded);
            EventManager::Dispatch([onReward] {
                PlayMusic();
                if (onReward) onReward();
            });
        }));
}

bool Adverts::ShowInterstitial(const AdPlacement& placement, std::function<void()> onClosed) {
    Send(placement.asked);
    if (!TalvikApp::InterstitialIsReady()) return false;
    Send(placement.shown);
    StopMusic(Hold::Interstitial);
    TalvikApp::ShowInterstitialAd(std::make_shared<OnIntersListener>([onClosed = std::move(onClosed)] {
        EventManager::Dispatch([onClosed] {
            PlayMusic();
            if (onClosed) onClosed();
        });
    }));
    return true;
}

void Adverts::OnAppResumed() {
    if (Held() != Hold::None) PlayMusic();
}

// An interstitial plays over the level that Next opened: its music waits for the close.
void Adverts::OnLevelStarted() {
    if (Held() == Hold::Rewarded) PlayMusic();
}

bool Adverts::MusicHeld() {
    return Held() != Hold::None;
}

void Adverts::ResetForTests() {
    Held() = Hold::None;
}

}  // namespace game
