// The level host's answer judging: the board reports a won level or a tap that hit nothing.
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Vibration.h"
#include "engine/resources/Resources.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/UITweens.h"
#include "game/audio/AudioManager.h"
#include "game/levels/UILevelPass.h"
#include "game/sdk/OnIntersListener.h"
#include "game/sdk/TalvikApp.h"
#include "game/shell/Adverts.h"
#include "game/shell/DataPath.h"
#include "game/shell/EventManager.h"
#include "game/shell/EventName.h"
#include "game/shell/UIManager.h"
#include "game/shell/UIName.h"
#include "game/state/DataManager.h"
#include "game/util/Tool.h"

namespace game {

void UIManager::GetImgCorrect(Vec3, float) {
    if (AudioManager* audio = AudioManager::Instance()) audio->PlayAudio(SoundsEffect::CorrectOperation);
    DataManager& dm = DataManager::Instance();
    PlayerData& pd = dm.playerData;
    double board = 0;
    dm.levelConfigs.TryGetValue(curLevel, board);
    const double levels = static_cast<double>(dm.levelConfigs.Count());

    if (curLevel == pd.UnlockHightestFindItemsLevel) {
        const int64_t seconds = Tool::GetDateTimeNow() - levelStartTime;
        TalvikApp::CustomEvent("Pass-" + Tool::NumberFormat(curLevel) + "-" + Tool::NumberText(board),
                               std::to_string(seconds));
        if (pd.PassHighestLevel < curLevel) {
            pd.PassHighestLevel = curLevel;
            TalvikApp::LevelEvent(Tool::NumberText(curLevel), EventValue::PASS);
        }
        if (pd.UnlockHightestFindItemsLevel + 1 <= levels)
            pd.UnlockHightestFindItemsLevel = pd.UnlockHightestFindItemsLevel + 1;
    }

    const std::string levelName = GetUILevelName(curLevel);
    if (auto it = uis.find(levelName); it != uis.end() && it->second) it->second->OnPause();
    PauseUIMain();
    EventManager::DispatchEvent(EventName::StopTipAni);

    if (curLevel < levels) {
        // The result screen's success panel.
        UIBase* screen = GetUIComponent(UIName::UILevelPass, true);
        if (auto* pass = dynamic_cast<UILevelPass*>(screen))
            pass->SetData(true);
        else if (screen)
            Log::Error("UIManager::GetImgCorrect: the screen 'UILevelPass' has no UILevelPass component");
        return;
    }

    // The last level: home, with an interstitial first when one is ready.
    const double level = curLevel;
    Adverts::ShowInterstitial(AdPlacement::LastLevel(level), [level] {
        if (UIManager* ui = UIManager::Instance()) ui->levelStartTime = Tool::GetDateTimeNow();
        if (level >= 50) TalvikApp::ShowOpenAd();
    });
    OpenUI(UIName::UIHome, true);
    DestroyUI(levelName);
    CloseUI(UIName::UIMain, false);
}

void UIManager::GetImgWrong(Vec3 target) {
    if (AudioManager* audio = AudioManager::Instance()) audio->PlayAudio(SoundsEffect::OperationFailed);
    if (!imgWrong) {
        GameObject* cross = Resources::Instantiate(DataPath::imgWrong, nullptr);
        if (cross) {
            if (popUI) cross->SetParent(popUI.get(), true);
            imgWrong = cross->GetComponent<Image>();
            GameObject* ring = cross->GetChild(0);
            imgWrongCircle = ring ? ring->GetComponent<Image>() : nullptr;
            if (!imgWrong || !imgWrongCircle)
                Log::Error(std::string("UIManager::GetImgWrong: '") + DataPath::imgWrong +
                           "' needs an image with a ring image as its first child");
        }
    }

    curLevelFaultsTimes = curLevelFaultsTimes + 1;
    EventManager::DispatchEvent(EventName::WrongOperation);
    if (curLevelFaultsTimes == 2) EventManager::DispatchEvent(EventName::ShowAddBrainTips);
    if (DataManager::Instance().playerData.isVibrate) Vibration::Vibrate();
    if (tweenerWrong && tweenerWrong->IsPlaying()) tweenerWrong->Kill();

    PauseCurLevel();
    PauseUIMain();

    if (!imgWrong || !imgWrongCircle) {
        // Nothing to show: the freeze still lasts its second.
        Tweens::Delay(gameObject(), 1, [self = Handle<UIManager>(this)] {
            if (!self) return;
            self->ResumeCurLevel();
            self->ResumeUIMain();
        });
        return;
    }
    GameObject* cross = imgWrong->gameObject();
    cross->transform().SetPosition(target);
    cross->SetAsLastSibling();
    imgWrong->color = fadeColor;
    cross->SetActive(true);
    imgWrongCircle->fillAmount = 1;
    imgWrongCircle->gameObject()->SetActive(true);

    Tweens::FillAmount(imgWrongCircle.get(), 0, 1)->OnComplete([self = Handle<UIManager>(this)] {
        if (!self) return;
        self->ResumeCurLevel();
        self->ResumeUIMain();
    });
    Handle<Image> img = imgWrong;
    tweenerWrong = Tweens::Sequence(cross);
    tweenerWrong->Append(Tweens::Fade(imgWrong.get(), 1, 0.5f))
        ->AppendInterval(1)
        ->Append(Tweens::Fade(imgWrong.get(), 0, 0.5f))
        ->AppendCallback([img] {
            if (img) img->gameObject()->SetActive(false);
        });
}

}  // namespace game
