#include "game/levels/UIMain.h"

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "engine/tween/Tweens.h"
#include "game/audio/AudioManager.h"
#include "game/levels/UILevelPass.h"
#include "game/sdk/OnIntersListener.h"
#include "game/sdk/OnRewardListener.h"
#include "game/sdk/SDKCustomEventName.h"
#include "game/sdk/TalvikApp.h"
#include "game/shell/EventManager.h"
#include "game/shell/EventName.h"
#include "game/shell/UIManager.h"
#include "game/shell/UIName.h"
#include "game/state/DataManager.h"
#include "game/tables/Language.h"
#include "game/util/Tool.h"

namespace game {

namespace {

constexpr double kLevelText = 7;      // "Level"
constexpr double kSkipText = 13;      // "Skip"
constexpr double kNoAdvertText = 17;  // "No advertising"
constexpr double kHintsText = 18;     // "Hints"
constexpr float kPulseAfter = 10;     // seconds of play before the hint button pulses

// Languages whose script runs words together put no space before the level number.
bool JoinsWords(int32_t language) {
    const auto l = static_cast<Language>(language);
    return l == Language::CN || l == Language::TW || l == Language::JP;
}

void StopMusic() {
    if (AudioManager* audio = AudioManager::Instance()) audio->StopBGM();
}

void PlayMusic() {
    if (AudioManager* audio = AudioManager::Instance()) audio->PlayBGM();
}

double CurLevel() {
    UIManager* ui = UIManager::Instance();
    return ui ? static_cast<double>(ui->curLevel) : 0;
}

}  // namespace

void UIMain::Load(const Fields& f) {
    UIBase::Load(f);
    bannerSpace = f.Number("bannerSpace", bannerSpace);
}

void UIMain::RemapRefs(const CloneMap& map) {
    UIBase::RemapRefs(map);
    for (Handle<Button>* b : {&btnHome, &btnStageChoose, &btnAdd, &btnAddBrain, &btnTips, &btnSkip})
        *b = map.Remap(*b);
    txtTips = map.Remap(txtTips);
    txtLevel = map.Remap(txtLevel);
    trsHeartGrid = map.Remap(trsHeartGrid);
    for (auto& h : imgHearts) h = map.Remap(h);
    for (auto& t : txtIllimiteds) t = map.Remap(t);
}

void UIMain::OnCreateUI() {
    GameObject* self = gameObject();
    auto find = [self](const char* path) -> GameObject* {
        GameObject* o = self->Find(path);
        if (!o) Log::Error("UIMain on '" + self->Path() + "': no object at '" + path + "'");
        return o;
    };
    auto button = [&](const char* path) -> Handle<Button> {
        GameObject* o = find(path);
        Button* b = o ? o->GetComponent<Button>() : nullptr;
        if (o && !b) Log::Error("UIMain on '" + self->Path() + "': no button at '" + path + "'");
        return Handle<Button>(b);
    };
    auto text = [&](const char* path) -> Handle<Text> {
        GameObject* o = find(path);
        Text* t = o ? o->GetComponent<Text>() : nullptr;
        if (o && !t) Log::Error("UIMain on '" + self->Path() + "': no text at '" + path + "'");
        return Handle<Text>(t);
    };
    btnHome = button("BG/Top/btnHome");
    btnStageChoose = button("BG/Top/btnStageChoose");
    txtTips = text("BG/Top/bgTips/txtTips");
    btnAdd = button("BG/Top/bgTips/btnAdd");
    txtLevel = text("BG/Top/txtLevel");
    btnAddBrain = button("BG/Top/btnAddBrain");
    trsHeartGrid = find("BG/Top/trsHeartGrid");
    btnTips = button("BG/Bottom/btnTips");
    btnSkip = button("BG/Bottom/btnSkip");

    auto optionalText = [self](const char* path) {
        GameObject* o = self->Find(path);
        return Handle<Text>(o ? o->GetComponent<Text>() : nullptr);
    };
    txtSkipLabel_ = optionalText("BG/Bottom/btnSkip/Text");
    txtTipsLabel_ = optionalText("BG/Bottom/btnTips/Text");
    txtBadge_ = optionalText("BG/Bottom/btnTips/badge/txtCount");
    badgeAd_ = Handle<GameObject>(self->Find("BG/Bottom/btnTips/badge/imgAd"));

    imgHearts.clear();
    txtIllimiteds.clear();
    if (GameObject* grid = trsHeartGrid.get()) {
        for (int i = 0; i < grid->childCount(); ++i) {
            GameObject* slot = grid->GetChild(i);
            GameObject* heart = slot->Find("imgHeart");
            GameObject* label = slot->Find("txtIllimited");
            if (!heart || !label) {
                Log::Error("UIMain on '" + self->Path() + "': heart slot '" + slot->name() +
                           "' needs 'imgHeart' and 'txtIllimited'");
                continue;
            }
            imgHearts.emplace_back(heart);
            txtIllimiteds.emplace_back(label);
        }
    }
    UIBase::OnCreateUI();
}

void UIMain::Start() {
    PlayerData& pd = DataManager::Instance().playerData;
    if (!pd.isVip) {
        TalvikApp::CreateBanner(320, 50, false, 10, 0);
        // The banner sits at the top of the screen: the bar moves below it.
        if (GameObject* top = gameObject()->Find("BG/Top"))
            top->transform().anchoredPosition.y -= bannerSpace;
    }
    EventManager::AddEvent(EventName::OnPlayerDataChange, this, &UIMain::OnPlayerDataChange);
    EventManager::AddEvent(EventName::OnLanguageChange, this, &UIMain::OnLanguegeChange);
    EventManager::AddEvent(EventName::StopTipAni, this, &UIMain::StopTipAni);
    EventManager::AddEvent(EventName::IsOrganic, this, &UIMain::IsOrganic);
    EventManager::AddEvent(EventName::ShowAddBrainTips, this, &UIMain::ShowAddBrainTips);
    EventManager::AddEvent(EventName::InitStage, this, &UIMain::InitStage);
    EventManager::AddEvent(EventName::WrongOperation, this, &UIMain::WrongOperation);
    started_ = true;
    InitStage();

    Handle<UIMain> self(this);
    auto wire = [self](Button* b, void (UIMain::*fn)()) {
        if (!b) return;
        b->onClick.AddListener([self, fn] {
            if (self) (self.get()->*fn)();
        });
    };
    auto open = [](const char* name) {
        return [name] {
            if (UIManager* ui = UIManager::Instance()) ui->OpenUI(name, true);
        };
    };
    wire(btnHome.get(), &UIMain::OnBtnHome);
    if (btnStageChoose) btnStageChoose->onClick.AddListener(open(UIName::UIStageList));
    if (btnAdd) btnAdd->onClick.AddListener(open(UIName::UIShop));
    if (btnAddBrain) btnAddBrain->onClick.AddListener(open(UIName::UIShop));
    wire(btnTips.get(), &UIMain::OnBtnTips);
    wire(btnSkip.get(), &UIMain::OnBtnSkip);
    OnPlayerDataChange();

    // An advert on the phone puts the app in the background; coming back without a reward must
    // not leave the music off.
    pauseHandler_ = Application::AddPauseHandler([self](bool paused) {
        if (self && !paused && self->musicWaitsForReward_) self->RestoreMusicAfterAd();
    });
}

void UIMain::OnDestroy() {
    if (pauseHandler_) Application::RemovePauseHandler(pauseHandler_);
    pauseHandler_ = 0;
    if (started_) {
        EventManager::RemoveEvent(EventName::OnPlayerDataChange, this, &UIMain::OnPlayerDataChange);
        EventManager::RemoveEvent(EventName::OnLanguageChange, this, &UIMain::OnLanguegeChange);
        EventManager::RemoveEvent(EventName::StopTipAni, this, &UIMain::StopTipAni);
        EventManager::RemoveEvent(EventName::IsOrganic, this, &UIMain::IsOrganic);
        EventManager::RemoveEvent(EventName::ShowAddBrainTips, this, &UIMain::ShowAddBrainTips);
        EventManager::RemoveEvent(EventName::InitStage, this, &UIMain::InitStage);
        EventManager::RemoveEvent(EventName::WrongOperation, this, &UIMain::WrongOperation);
        started_ = false;
    }
    UIBase::OnDestroy();
}

void UIMain::OnEnable() {
    if (UIManager* ui = UIManager::Instance()) dt = ui->timeCD;
    OnLanguegeChange();
}

void UIMain::RefreshHearts() {
    for (size_t i = 0; i < imgHearts.size(); ++i)
        if (imgHearts[i]) imgHearts[i]->SetActive(static_cast<int>(i) < heartNum);
}

void UIMain::InitStage() {
    heartNum = 5;
    RefreshHearts();
    if (musicWaitsForReward_) RestoreMusicAfterAd();
}

void UIMain::OnPlayerDataChange() {
    const PlayerData& pd = DataManager::Instance().playerData;
    if (txtTips) txtTips->SetText(Tool::NumberText(pd.TipsNum));
    RefreshBadge();
    OnLanguegeChange();
    const double level = CurLevel();
    for (auto& label : txtIllimiteds)
        if (label) label->SetActive(level <= 10);
    if (btnSkip) {
        UIManager* ui = UIManager::Instance();
        btnSkip->SetInteractable(ui && level < ui->GetCurLevelConfigCount());
    }
    UIManager::SavePlayerData();
}

void UIMain::RefreshBadge() {
    const double tips = DataManager::Instance().playerData.TipsNum;
    if (txtBadge_) {
        txtBadge_->gameObject()->SetActive(tips > 0);
        txtBadge_->SetText(Tool::NumberText(tips));
    }
    if (badgeAd_) badgeAd_->SetActive(!(tips > 0));
}

void UIMain::OnLanguegeChange() {
    if (txtSkipLabel_) txtSkipLabel_->SetText(Tool::GetLanguageStr(kSkipText));
    if (txtTipsLabel_) txtTipsLabel_->SetText(Tool::GetLanguageStr(kHintsText));
    if (!txtLevel) return;
    txtLevel->gameObject()->SetActive(true);
    const double level = CurLevel();
    DataManager& dm = DataManager::Instance();
    if (!dm.levelConfigs.ContainsKey(level)) return;
    const std::string word = Tool::GetLanguageStr(kLevelText);
    txtLevel->SetText(word + (JoinsWords(dm.playerData.curLanguage) ? "" : " ") + Tool::NumberText(level));
}

void UIMain::ShowAddBrainTips() {
    if (btnAddBrain) btnAddBrain->gameObject()->SetActive(true);
}

void UIMain::StopTipAni() {
    if (tipAni) tipAni->Kill();
    if (shrinkAni_) shrinkAni_->Kill();
    isCanStarTipAni = false;
    isStopTipAni = true;
    if (btnTips) btnTips->transform().localScale = {1, 1, 1};
    if (btnAddBrain) btnAddBrain->gameObject()->SetActive(false);
}

void UIMain::StopPulse() {
    if (tipAni) tipAni->Kill();
    // The shrink step too: finishing, it would start the next cycle.
    if (shrinkAni_) shrinkAni_->Kill();
    if (btnTips) btnTips->transform().localScale = {1, 1, 1};
    isCanStarTipAni = false;
}

void UIMain::BtnTipAni() {
    if (tipAni) tipAni->Kill();
    if (!btnTips) return;
    GameObject* button = btnTips->gameObject();
    if (isStopTipAni) {
        button->transform().localScale = {1, 1, 1};
        return;
    }
    Handle<UIMain> self(this);
    tipAni = Tweens::Scale(button, {1.1f, 1.1f, 1}, 0.5f)->OnComplete([self, button] {
        if (!self) return;
        self->shrinkAni_ = Tweens::Scale(button, {0.9f, 0.9f, 1}, 0.5f)->OnComplete([self] {
            if (self) self->BtnTipAni();
        });
    });
}

void UIMain::IsOrganic() {
    PlayerData& pd = DataManager::Instance().playerData;
    if (!std::string(pd.UserName).empty()) return;
    pd.UserName = std::string(pd.adid);
    pd.Password = std::string(pd.adid);
    UIManager::SavePlayerData();
}

void UIMain::WrongOperation() {
    if (heartNum > 0) {
        if (CurLevel() > 10) {
            --heartNum;
            RefreshHearts();
        }
        if (heartNum > 0) return;
    }
    // The attempt has failed.
    if (TalvikApp::InterstitialIsReady()) {
        StopMusic();
        TalvikApp::ShowInterstitialAd(std::make_shared<OnIntersListener>([] {
            EventManager::Dispatch([] {
                PlayMusic();
                if (UIManager* ui = UIManager::Instance()) ui->levelStartTime = Tool::GetDateTimeNow();
            });
        }));
    }
    UIManager* ui = UIManager::Instance();
    if (!ui) return;
    UIBase* screen = ui->GetUIComponent(UIName::UILevelPass, true);
    if (auto* pass = dynamic_cast<UILevelPass*>(screen)) {
        pass->SetData(false);
    } else if (screen) {
        Log::Error("UIMain::WrongOperation: the screen 'UILevelPass' is no UILevelPass");
    }
}

void UIMain::OnBtnHome() {
    UIManager* ui = UIManager::Instance();
    if (!ui) return;
    ui->OpenUI(UIName::UIHome, true);
    ui->DestroyUI(ui->GetUILevelName(ui->curLevel));
    gameObject()->SetActive(false);
}

void UIMain::OnBtnTips() {
    PlayerData& pd = DataManager::Instance().playerData;
    if (pd.TipsNum > 0) {
        pd.TipsNum = pd.TipsNum - 1;
        OnPlayerDataChange();
        StopPulse();
        EventManager::DispatchEvent(EventName::FindItemsTips);
        return;
    }
    RewardedTip();
}

void UIMain::RewardedTip() {
    const std::string level = Tool::NumberFormat(CurLevel());
    const std::string ver = DataManager::Instance().GetVer();
    TalvikApp::CustomEvent(SDKCustomEventName::MainTipsAdClick + level, ver);
    if (TalvikApp::RewardAdIsReady()) {
        StopMusic();
        musicWaitsForReward_ = true;
    } else if (UIManager* ui = UIManager::Instance()) {
        ui->ShowTips(Tool::GetLanguageStr(kNoAdvertText), 1);
    }
    Handle<UIMain> self(this);
    TalvikApp::ShowRewardVideoAd(std::make_shared<OnRewardListener>([self, level, ver](double) {
        // On the SDK's thread: the event now, the rest on the main thread.
        TalvikApp::CustomEvent(SDKCustomEventName::MainTipsSuccess + level, ver);
        EventManager::Dispatch([self] {
            PlayMusic();
            PlayerData& pd = DataManager::Instance().playerData;
            pd.SuccessiveNoAdsStages = 0;
            pd.ShowAdsTotalTimes = pd.ShowAdsTotalTimes + 1;
            if (self) {
                self->musicWaitsForReward_ = false;
                self->StopPulse();
            }
            EventManager::DispatchEvent(EventName::FindItemsTips);
        });
    }));
}

void UIMain::RestoreMusicAfterAd() {
    musicWaitsForReward_ = false;
    PlayMusic();
}

void UIMain::OnBtnSkip() {
    UIManager* ui = UIManager::Instance();
    if (!ui) return;
    DataManager& dm = DataManager::Instance();
    PlayerData& pd = dm.playerData;
    const double level = ui->curLevel;
    const double levels = ui->GetCurLevelConfigCount();
    if (!(level < levels)) return;
    if (!(pd.TipsNum > tipsCost)) {
        ui->OpenUI(UIName::UISKip, true);
        return;
    }
    pd.TipsNum = pd.TipsNum - tipsCost;
    double board = 0;
    dm.levelConfigs.TryGetValue(level, board);
    std::string name = SDKCustomEventName::StageUseSkip;
    name.replace(name.find('x'), 1, Tool::NumberFormat(level));
    name.replace(name.rfind('y'), 1, Tool::NumberText(board));
    TalvikApp::CustomEvent(name, Application::version());
    if (level == pd.UnlockHightestFindItemsLevel && pd.UnlockHightestFindItemsLevel + 1 <= levels)
        pd.UnlockHightestFindItemsLevel = pd.UnlockHightestFindItemsLevel + 1;
    ui->OpenLevel(level + 1);
    EventManager::DispatchEvent(EventName::OnPlayerDataChange);
}

void UIMain::Update() {
    UIManager* ui = UIManager::Instance();
    const int64_t levelStart = ui ? static_cast<int64_t>(ui->levelStartTime) : 0;
    if (static_cast<float>(Tool::GetDateTimeNow() - levelStart) < kPulseAfter) {
        StopPulse();
        isCanStarTipAni = true;
        isStopTipAni = false;
    } else if (isCanStarTipAni) {
        BtnTipAni();
        isCanStarTipAni = false;
        isStopTipAni = false;
    }

    dt += Time::deltaTime();
    if (dt < 1) return;
    dt -= 1;
    DataManager& dm = DataManager::Instance();
    PlayerData& pd = dm.playerData;
    // Compared, not subtracted: a stored deadline may be any long.
    if (dm.GrandPrizeStage > static_cast<float>(pd.GrandPrizePassStage) &&
        pd.GrandPrizeEndTime <= Tool::GetDateTimeNow()) {
        pd.GrandPrizeEndTime = 0;
        pd.GrandPrizePassStage = 0;
    }
}

}  // namespace game
