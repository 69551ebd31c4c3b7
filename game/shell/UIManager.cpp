#include "game/shell/UIManager.h"

#include <algorithm>
#include <deque>
#include <mutex>
#include <optional>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/platform/Screen.h"
#include "engine/resources/Resources.h"
#include "game/audio/AudioController.h"
#include "game/audio/AudioManager.h"
#include "game/sdk/SDKCallbackListener.h"
#include "game/sdk/TalvikApp.h"
#include "game/shell/Adverts.h"
#include "game/shell/DataPath.h"
#include "game/shell/EventManager.h"
#include "game/shell/EventName.h"
#include "game/shell/UICallBack.h"
#include "game/shell/UIName.h"
#include "game/state/DataManager.h"
#include "game/state/RecordSaver.h"
#include "game/tables/FindItemsConfig.h"
#include "game/tables/GetSystemLanguageWrapper.h"
#include "game/tables/Language.h"
#include "game/util/Tool.h"

namespace game {
namespace {

Handle<UIManager>& InstanceSlot() {
    static Handle<UIManager> instance;
    return instance;
}

// SDK reports kept by Result on the SDK's thread until the main thread applies them.
struct SdkReport {
    std::string adid;
    bool isOrganic = true;
    std::string network;
};
std::mutex& ReportLock() {
    static std::mutex m;
    return m;
}
std::deque<SdkReport>& Reports() {
    static std::deque<SdkReport> q;
    return q;
}

void SendLevelEvent0(EventValue value) {
    TalvikApp::LevelEvent("0", value);
}

// Every row of the default order, keeping keys that are already there.
void FillFromTable(LevelConfigMap& configs) {
    for (const auto& [id, row] : FindItemsConfig::list()) configs.Add(row.id, row.Level);
}

// The stored order without the levels whose board this build lacks (a board removed by an
// update): those levels could never open. The rest keep their order, numbered from 1 again so
// that Next still leads from each level to the following one. The file is left as it is.
LevelConfigMap WithBoardsOfThisBuild(const LevelConfigMap& stored, const std::vector<double>& boards) {
    LevelConfigMap kept;
    bool dropped = false;
    for (const auto& [level, board] : stored) {
        if (std::find(boards.begin(), boards.end(), board) != boards.end()) {
            kept.Add(level, board);
            continue;
        }
        Log::Warning("UIManager::StartUp: level " + Tool::NumberText(level) +
                     " of the stored order has board " + Tool::NumberText(board) +
                     ", which this build does not have; dropped");
        dropped = true;
    }
    if (!dropped) return stored;
    LevelConfigMap renumbered;
    for (const auto& [level, board] : kept)
        renumbered.Add(static_cast<double>(renumbered.Count() + 1), board);
    return renumbered;
}

// Shows ui on top; null when its own activation destroyed it.
UIBase* ShowOnTop(Handle<UIBase> ui) {
    ui->gameObject()->SetActive(true);
    if (!ui) return nullptr;
    ui->gameObject()->SetAsLastSibling();
    return ui.get();
}

}  // namespace

UIManager::UIManager() : levelStartTime(Tool::GetDateTimeNow()) {}

// A clone is a new controller: it takes the prefab's settings, not the runtime state.
UIManager::UIManager(const UIManager& o)
    : Component(o),
      popUI(o.popUI),
      imgCorrect(o.imgCorrect),
      levelStartTime(Tool::GetDateTimeNow()),
      fadeColor(o.fadeColor) {}

UIManager::~UIManager() = default;

UIManager* UIManager::Instance() {
    Handle<UIManager>& slot = InstanceSlot();
    if (slot) return slot.get();
    Scene* scene = Scene::Current();
    if (!scene) return nullptr;
    std::vector<UIManager*> found;
    scene->Walk([&found](GameObject& g) {
        for (auto& c : g.components())
            if (auto* m = dynamic_cast<UIManager*>(c.get()); m && !m->IsDestroyed()) found.push_back(m);
        return true;
    });
    if (found.empty()) return nullptr;
    slot = found.front();
    for (size_t i = 1; i < found.size(); ++i) {
        Log::Warning("UIManager::Instance: a second controller on '" + found[i]->gameObject()->Path() +
                     "' is destroyed");
        GameObject::Destroy(found[i]->gameObject());
    }
    return slot.get();
}

void UIManager::ResetForTests() {
    InstanceSlot().reset();
    Adverts::ResetForTests();
    std::lock_guard<std::mutex> lock(ReportLock());
    Reports().clear();
}

void UIManager::Load(const Fields& f) {
    if (f.Has("popUI")) popUI = f.Object("popUI");
    if (f.Has("imgCorrect")) imgCorrect = f.Ref<Image>("imgCorrect");
}

void UIManager::RemapRefs(const CloneMap& map) {
    popUI = map.Remap(popUI);
    imgCorrect = map.Remap(imgCorrect);
}

void UIManager::Awake() {
    initListener_ = std::make_shared<SDKCallbackListener>(&UIManager::Result);
    TalvikApp::GetInitState(initListener_);
    // Registered at creation, before any screen's first frame, so the kept values are in the
    // record before the other IsOrganic listeners run.
    EventManager::AddEvent(EventName::IsOrganic, this, &UIManager::ApplySdkReport);
    pauseHandler_ = Application::AddPauseHandler([this](bool paused) { OnAppPause(paused); });
    quitHandler_ = Application::AddQuitHandler([this] { OnAppQuit(); });
    if (scene()) RecordSaver::Start(this, *scene(), DataPath::PlayerDataFilePath());
}

void UIManager::OnDestroy() {
    EventManager::RemoveEvent(EventName::IsOrganic, this, &UIManager::ApplySdkReport);
    Application::RemovePauseHandler(pauseHandler_);
    pauseHandler_ = 0;
    Application::RemoveQuitHandler(quitHandler_);
    quitHandler_ = 0;
    RecordSaver::Stop(this);
    if (InstanceSlot().get() == this) InstanceSlot().reset();
}

void UIManager::Start() {
    StartUp();
}

// ---- start-up -------------------------------------------------------------------------------

void UIManager::StartUp() {
    DataManager& dm = DataManager::Instance();
    dm.CurPhoneCanvasPos = Vec2{static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
    dm.localLevel = Tool::GetLocalLevel();
    // The server client (`network`) joins here once it exists.

    if (std::optional<PlayerData> stored =
            Tool::UniversalLoadDataByBF<PlayerData>(DataPath::PlayerDataFilePath())) {
        dm.playerData = std::move(*stored);
        if (dm.playerData.EnterHightestFindItemsLevel <= 0) SendLevelEvent0(EventValue::ENTER);
        startedUp_ = true;
    } else {
        startedUp_ = true;
        FirstRun();
    }

    PlayerData& pd = dm.playerData;
    if (AudioManager* audio = AudioManager::Instance()) {
        audio->SoundVolume = pd.soundVolum;
        audio->BgMusicVolume = pd.musicVolum;
        if (pd.musicVolum > 0)
            audio->PlayBGM();
        else
            audio->StopBGM();
    } else {
        Log::Error("UIManager::StartUp: no AudioManager in the scene; volumes not set");
    }

    std::optional<LevelConfigMap> order =
        Tool::UniversalLoadDataByBF<LevelConfigMap>(DataPath::LevelConfigFilePath());
    if (order) *order = WithBoardsOfThisBuild(*order, dm.localLevel);
    if (order && order->Count() >= 1) {
        dm.levelConfigs = std::move(*order);
    } else {
        FillFromTable(dm.levelConfigs);
        Tool::UniversalSaveDataByBF(DataPath::LevelConfigFilePath(), dm.levelConfigs);
    }

    if (pd.version.Get() != Application::version()) {
        pd.version = Application::version();
        AddLocalLevel();
        SavePlayerData();
    }

    EventManager::DispatchEvent(EventName::OnLanguageChange);

    std::optional<std::vector<double>> tips =
        Tool::UniversalLoadDataByBF<std::vector<double>>(DataPath::TipsLevelFilePath());
    dm.useTipLevel = tips && !tips->empty() ? std::move(*tips) : std::vector<double>{};
}

void UIManager::FirstRun() {
    DataManager& dm = DataManager::Instance();
    dm.playerData = PlayerData{};
    PlayerData& pd = dm.playerData;
    const Language language =
        GetSystemLanguageWrapper::LanguageFromTag(GetSystemLanguageWrapper::GetSystemLanguage_STCN());
    pd.curLanguage = static_cast<int32_t>(language);
    FillFromTable(dm.levelConfigs);
    if (pd.EnterHightestFindItemsLevel <= 0) SendLevelEvent0(EventValue::ENTER);
    pd.isFirstLogin = false;
    curLevel = pd.UnlockHightestLevel.Get();
    if (pd.PassHighestLevel <= 0) SendLevelEvent0(EventValue::PASS);
    OpenUI(UIName::UIMain, false);
    OpenLevel(curLevel);
    CloseUI(UIName::UIHome, false);
    EventManager::DispatchEvent(EventName::OnLanguageChange);
    TalvikApp::CustomEvent("AutoLanguage", std::string(LanguageName(language)));
    TalvikApp::CustomEvent("OpenGame", Application::version());
}

// ---- SDK report ------------------------------------------------------------------------------

void UIManager::Result(const std::string& adid, bool is_organic, const std::string& network,
                       const std::string& /*adgroup*/) {
    {
        std::lock_guard<std::mutex> lock(ReportLock());
        Reports().push_back({adid, is_organic, network});
    }
    // The name queue runs before the callback queue in a frame, so the record holds the report
    // (applied by the controller's IsOrganic listener) before the other listeners and step 4 run.
    EventManager::MainThreadDispatchEvent(EventName::IsOrganic);
    EventManager::Dispatch([] {
        PlayerData& pd = DataManager::Instance().playerData;
        if (pd.isFirstLoading) {
            pd.isFirstLoading = false;
            SavePlayerData();
        } else {
            TalvikApp::CustomEvent("ShowOpenad", "1");
            TalvikApp::ShowOpenAd();
        }
    });
}

void UIManager::ApplySdkReport() {
    std::optional<SdkReport> report;
    {
        std::lock_guard<std::mutex> lock(ReportLock());
        if (Reports().empty()) return;
        report = std::move(Reports().front());
        Reports().pop_front();
    }
    DataManager& dm = DataManager::Instance();
    dm.isFinshCallBack = true;
    dm.playerData.adid = report->adid;
    dm.playerData.isOrganic = report->isOrganic;
    dm.playerData.chanel = report->network;
}

// ---- frame work ------------------------------------------------------------------------------

void UIManager::Update() {
    EventManager::MainThreadCall();
    // A level waiting for its board (the browser's) opens once it is in.
    if (waitingLevel_ > 0) OpenLevel(waitingLevel_);

    timeCD += Time::deltaTime();
    if (timeCD >= 1) timeCD -= 1;

    if (Input::GetKeyDown(Key::Back)) {
        // IsTiming marks the waiting state, so a first press at engine time 0 still counts.
        if (IsTiming || CountDown != 0) {
            QuitGame();
            return;
        }
        CountDown = static_cast<float>(Time::time());
        IsTiming = true;
    }
    if (IsTiming && Time::time() - CountDown > 2.0) {
        CountDown = 0;
        IsTiming = false;
    }
}

// The record is saved on the program's one way out (OnAppQuit).
void UIManager::QuitGame() {
    Application::Quit();
}

void UIManager::OnAppQuit() {
    if (startedUp_) SavePlayerDataNow();
}

void UIManager::OnAppPause(bool paused) {
    if (paused && startedUp_) SavePlayerDataNow();
    // On the phone an advert's own screen sends the app to the background until it closes.
    if (!paused) Adverts::OnAppResumed();
}

bool UIManager::SavePlayerData() {
    return RecordSaver::Request() || SavePlayerDataNow();
}

bool UIManager::SavePlayerDataNow() {
    if (RecordSaver::running()) return RecordSaver::SaveNow();
    return Tool::UniversalSaveDataByBF(DataPath::PlayerDataFilePath(), DataManager::Instance().playerData);
}

// ---- screen manager ----------------------------------------------------------------------------

// The table's one rule: any call that can run screen code (Instantiate, SetActive, Destroy) may open,
// close or destroy screens, the one at hand included. So nothing holds an iterator across such a
// call: walks go over a snapshot of the names and look each up again, and an entry is erased only
// if it still holds the screen it held before the call (or a screen that is gone).

void UIManager::EraseIfStill(std::string_view name, const UIBase* ui) {
    auto it = uis.find(name);
    if (it == uis.end()) return;
    UIBase* now = it->second.get();
    if (!now || now == ui) uis.erase(it);
}

void UIManager::DestroyEntry(std::string_view name) {
    auto it = uis.find(name);
    if (it == uis.end()) return;
    Handle<UIBase> ui = it->second;
    const UIBase* held = ui.get();
    if (ui) GameObject::Destroy(ui->gameObject());
    EraseIfStill(name, held);
}

std::vector<std::string> UIManager::ScreenNames() const {
    std::vector<std::string> names;
    names.reserve(uis.size());
    for (const auto& [name, ui] : uis) names.push_back(name);
    return names;
}

UIBase* UIManager::CreateUI(std::string_view name, bool isPopUI) {
    GameObject* parent = isPopUI ? popUI.get() : gameObject();
    if (!parent) {
        Log::Error("UIManager: no pop-up layer (popUI) for the screen '" + std::string(name) + "'");
        return nullptr;
    }
    const PrefabPtr prefab = Resources::LoadPrefab(std::string(DataPath::UIPath) + std::string(name));
    GameObject* created = prefab ? Resources::Instantiate(prefab, parent) : nullptr;
    if (!created) {
        // A screen whose own first steps destroyed it is gone, not broken.
        if (!prefab) Log::Error("UIManager: the screen '" + std::string(name) + "' could not be created");
        return nullptr;
    }
    Handle<GameObject> object(created);
    Handle<UIBase> ui(object->GetComponent<UIBase>());
    if (!ui) {
        Log::Error("UIManager: the resource of the screen '" + std::string(name) + "' has no UIBase");
        GameObject::Destroy(object.get());
        return nullptr;
    }
    object->SetName(std::string(name));
    uis[std::string(name)] = ui;
    return ui.get();
}

UIBase* UIManager::GetUIComponent(std::string_view name, bool isPopUI) {
    auto it = uis.find(name);
    Handle<UIBase> ui = it != uis.end() ? it->second : Handle<UIBase>{};
    if (!ui) {
        if (it != uis.end()) uis.erase(it);  // its object went without the manager
        ui = CreateUI(name, isPopUI);
        if (!ui) return nullptr;
    }
    return ShowOnTop(ui);
}

void UIManager::OpenUI(std::string_view name, bool isPopUI) {
    OpenUI(name, nullptr, isPopUI);
}

void UIManager::OpenUI(std::string_view name, std::function<void()> callback, bool isPopUI) {
    auto it = uis.find(name);
    Handle<UIBase> ui = it != uis.end() ? it->second : Handle<UIBase>{};
    if (!ui) {
        if (it != uis.end()) uis.erase(it);
        ui = CreateUI(name, isPopUI);
        if (!ui) return;
    }
    if (callback)
        if (auto* cb = ui->GetComponent<UICallBack>()) cb->callback = std::move(callback);
    ShowOnTop(ui);
}

void UIManager::CloseUI(std::string_view name, bool isDestory) {
    if (isDestory) {
        DestroyEntry(name);
        return;
    }
    auto it = uis.find(name);
    if (it == uis.end()) return;
    if (Handle<UIBase> ui = it->second) ui->gameObject()->SetActive(false);
}

void UIManager::DestroyUI(std::string_view uiName) {
    DestroyEntry(uiName);
}

void UIManager::DestroyUI(UIBase* uiBase) {
    if (!uiBase) return;
    const std::string name = uiBase->gameObject()->name();
    if (uis.find(name) != uis.end()) {
        DestroyEntry(name);
    } else {
        GameObject::Destroy(uiBase->gameObject());
    }
}

void UIManager::CloseAllUI() {
    CloseAllUIWithOut(nullptr);
}

// A screen that a closing screen opens is not in the snapshot and stays open.
void UIManager::CloseAllUIWithOut(UIBase* uiBase) {
    for (const std::string& name : ScreenNames()) {
        auto it = uis.find(name);
        if (it == uis.end()) continue;
        Handle<UIBase> ui = it->second;
        if (ui && ui.get() != uiBase) ui->gameObject()->SetActive(false);
    }
}

bool UIManager::GetUIIsOpened(std::string_view name) const {
    return uis.count(name) > 0;
}

bool UIManager::GetUIActive(std::string_view name) const {
    auto it = uis.find(name);
    return it != uis.end() && it->second && it->second->gameObject()->activeInHierarchy();
}

}  // namespace game
