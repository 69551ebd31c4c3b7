#include "game/shell/UIHome.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/host/ScriptRunner.h"
#include "engine/platform/Application.h"
#include "engine/platform/Prefs.h"
#include "game/sdk/OnLoginListener.h"
#include "game/sdk/TalvikApp.h"
#include "game/server/Network.h"
#include "game/shell/EventManager.h"
#include "game/shell/EventName.h"
#include "game/shell/UIManager.h"
#include "game/shell/UIName.h"
#include "game/state/DataManager.h"
#include "game/util/Tool.h"

namespace game {
void UIHome::Awake() {
    OnCreateUI();
}

void UIHome::OnCreateUI() {
    GameObject* root = gameObject();
    btnSetting = Bind<Button>("Bg/btnSetting", "button");
    btnCloud = Bind<Button>("Bg/btnCloud", "button");
    imgCloudDone = Bind<Image>("Bg/btnCloud/imgDone", "image");
    txtLogo = Bind<Text>("Bg/txtLogo", "text");
    txtVersion = Bind<Text>("Bg/txtVersion", "text");
    btnStart = Bind<Button>("Bg/btnStart", "button");
    if (btnStart) txtStart = btnStart->gameObject()->GetComponentInChildren<Text>(true);
    if (btnStart && !txtStart) Log::Error("UIHome on '" + root->Path() + "': no text on 'Bg/btnStart'");
    UIBase::OnCreateUI();
}

void UIHome::OnEnable() {
    if (UIManager* ui = UIManager::Instance(); ui && !ui->GetUIIsOpened(UIName::UIHome))
        ui->uis[UIName::UIHome] = Handle<UIBase>(this);
    OnLanguageChange();
}

void UIHome::Start() {
    Handle<UIHome> self(this);
    if (btnSetting)
        btnSetting->onClick.AddListener([self] {
            if (UIManager* ui = UIManager::Instance(); ui && self) ui->OpenUI(UIName::UISetting, true);
        });
    if (btnCloud)
        btnCloud->onClick.AddListener([self] {
            if (self) self->SdkLogin();
        });
    if (btnStart)
        btnStart->onClick.AddListener([self] {
            if (self)
                self->DoCloseUI([self] {
                    if (self) self->StartPlaying();
                });
        });
    EventManager::AddEvent(EventName::IsOrganic, this, &UIHome::OnIsOrganic);
    EventManager::AddEvent(EventName::OnLanguageChange, this, &UIHome::OnLanguageChange);
    listening_ = true;
    OnLanguageChange();
}

void UIHome::OnDestroy() {
    // The IsOrganic listener goes too: a destroyed listener must not stay on the bus.
    if (listening_) {
        EventManager::RemoveEvent(EventName::OnLanguageChange, this, &UIHome::OnLanguageChange);
        EventManager::RemoveEvent(EventName::IsOrganic, this, &UIHome::OnIsOrganic);
        listening_ = false;
    }
}

void UIHome::OnLanguageChange() {
    if (txtLogo) txtLogo->SetText(Tool::GetLanguageStr(4));
    if (txtStart) txtStart->SetText(Tool::GetLanguageStr(5));
}

void UIHome::OnOpenUI() {
    if (txtVersion) txtVersion->SetText(Application::version());
    OnLanguageChange();
}

void UIHome::OnIsOrganic() {
    PlayerData& pd = DataManager::Instance().playerData;
    if (!pd.UserName.Get().empty()) return;
    pd.UserName = pd.adid.Get();
    pd.Password = pd.adid.Get();
    UIManager::SavePlayerData();
}

void UIHome::SetScriptStep(bool on) {
    if (!on) {
        eng::ScriptRunner::SetStepHandler("sign-in", nullptr);
        return;
    }
    // The step does what a tap on the cloud button does, also before the home screen was ever shown
    // (a first run starts in level 1, with the home screen still inactive in the scene).
    eng::ScriptRunner::SetStepHandler("sign-in", [](const eng::ScriptStep&, std::string& error) {
        eng::Scene* scene = eng::Scene::Current();
        GameObject* object = scene ? scene->FindByPathSuffix("popUI/UIHome", false) : nullptr;
        UIHome* home = object ? object->GetComponent<UIHome>() : nullptr;
        if (!home) {
            error = "there is no home screen to sign in from";
            return false;
        }
        home->SdkLogin();
        return true;
    });
}

void UIHome::SdkLogin() {
    if (!TalvikFW::Config::configured) {
        Log::Info("UIHome::SdkLogin: no server settings, the game plays offline");
        return;
    }
    const bool guest = eng::Prefs::GetInt("guest", 1) == 1;
    Handle<UIHome> self(this);
    // The SDK answers on its own thread: the work goes to the main thread first.
    loginListener_ = std::make_shared<OnLoginListener>(nullptr, nullptr);
    loginListener_->callbackOnSignedIn.Add(
        [self, guest](int32_t, const std::string& uid, const std::string& proof) {
            EventManager::Dispatch([self, guest, uid, proof] {
                if (!self) return;
                if (guest) Log::Info("GuestLogin");
                self->InitLogin(uid, proof);
            });
        });
    if (guest)
        TalvikApp::GuestLogin(loginListener_);
    else
        TalvikApp::Login(false, loginListener_);
}

void UIHome::InitLogin(const std::string& uid, const std::string& proof) {
    if (isLogined) return;
    if (uid.empty()) {
        Log::Warning("UIHome::InitLogin: the SDK gave no user id");
        return;
    }
    isLogined = true;
    if (btnCloud) btnCloud->SetInteractable(false);
    PlayerData& pd = DataManager::Instance().playerData;
    pd.UserName = uid;
    // The password is a secret only the account's owner can produce: anyone may know the name.
    if (proof.empty())
        Log::Warning("UIHome::InitLogin: the SDK gave no proof of the account; its password is its name");
    pd.Password = proof.empty() ? uid : proof;
    UIManager::SavePlayerData();
    Login();
}

void UIHome::Login() {
    PlayerData& pd = DataManager::Instance().playerData;
    UIManager* ui = UIManager::Instance();
    if (!ui || pd.UserName.Get().empty() || pd.Password.Get().empty()) return;
    Handle<UIHome> self(this);
    ui->Login([self](bool ok) {
        if (!self) return;
        if (!ok) {
            // A sign-in that stopped (a slow or refusing server) may be tried again from the button.
            self->isLogined = false;
            if (self->btnCloud) self->btnCloud->SetInteractable(true);
            return;
        }
        Log::Info("Sucessfully Logined");
        if (self->imgCloudDone) self->imgCloudDone->gameObject()->SetActive(true);
        self->OnLanguageChange();
        if (self->btnStart) self->btnStart->SetInteractable(true);
    });
}

void UIHome::StartPlaying() {
    PlayerData& pd = DataManager::Instance().playerData;
    if (pd.PassHighestLevel <= 0) TalvikApp::LevelEvent("0", EventValue::PASS);
    UIManager* ui = UIManager::Instance();
    if (!ui) return;
    if (pd.isFirstLogin) {
        pd.isFirstLogin = false;
        ui->curLevel = pd.UnlockHightestFindItemsLevel.Get();
        ui->OpenUI(UIName::UIMain, false);
        ui->OpenLevel(ui->curLevel);
        return;
    }
    ui->OpenUI(UIName::UIStageList, true);
}

}  // namespace game
