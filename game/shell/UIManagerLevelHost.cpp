// The level host's operations of UIManager that start-up uses: opening a level and completing
// the level order after an app update. The answer judging (GetImgCorrect, GetImgWrong) and the
// pause helpers join this file with the level host.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/ContentPacks.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Text.h"
#include "game/sdk/TalvikApp.h"
#include "game/shell/DataPath.h"
#include "game/shell/EventManager.h"
#include "game/shell/EventName.h"
#include "game/shell/UIManager.h"
#include "game/shell/UIName.h"
#include "game/state/DataManager.h"
#include "game/util/Tool.h"

namespace game {
std::string UIManager::GetUILevelName(double level) const {
    double board = 0;
    if (!DataManager::Instance().levelConfigs.TryGetValue(level, board)) return "";
    return std::string(DataPath::UIFindItemsLevel) + Tool::NumberText(board);
}

void UIManager::DestroyLevelUI(double level) {
    const std::string name = GetUILevelName(level);
    if (!name.empty()) DestroyUI(name);
}

int UIManager::GetCurLevelConfigCount() const {
    return static_cast<int>(DataManager::Instance().levelConfigs.Count());
}

namespace {

UIBase* OpenScreen(const std::map<std::string, Handle<UIBase>, std::less<>>& uis, std::string_view name) {
    auto it = uis.find(name);
    return it != uis.end() ? it->second.get() : nullptr;
}

}  // namespace

void UIManager::PauseCurLevel() {
    if (!(curLevel > 0)) return;
    if (UIBase* level = OpenScreen(uis, GetUILevelName(curLevel))) level->OnPause();
}

void UIManager::ResumeCurLevel() {
    if (!(curLevel > 0)) return;
    if (UIBase* level = OpenScreen(uis, GetUILevelName(curLevel))) level->OnResume();
}

void UIManager::PauseUIMain() {
    if (UIBase* hud = OpenScreen(uis, UIName::UIMain)) hud->OnPause();
}

void UIManager::ResumeUIMain() {
    if (UIBase* hud = OpenScreen(uis, UIName::UIMain)) hud->OnResume();
}

bool UIManager::OpenLevel(double level) {
    DataManager& dm = DataManager::Instance();
    double board = 0;
    if (!dm.levelConfigs.TryGetValue(level, board)) {
        Log::Warning("UIManager::OpenLevel: level " + Tool::NumberText(level) + " is not in the level order");
        return false;
    }
    // A level whose board is missing from the build cannot open: the level on show stays.
    const std::string levelName = std::string(DataPath::UIFindItemsLevel) + Tool::NumberText(board);
    if (!GetUIIsOpened(levelName) &&
        !BoardInPlace(level, std::string(DataPath::FindItemsLevelPath) + levelName))
        return true;
    if (!GetUIIsOpened(levelName) &&
        Resources::Resolve(std::string(DataPath::FindItemsLevelPath) + levelName, {".json"}).empty()) {
        Log::Error("UIManager::OpenLevel: level " + Tool::NumberText(level) + " has no board resource '" +
                   DataPath::FindItemsLevelPath + levelName + "'");
        return false;
    }
    if (curLevel != 0) DestroyUI(GetUILevelName(curLevel));
    if (imgCorrect) imgCorrect->gameObject()->SetActive(false);
    if (tweenerCorrect && tweenerCorrect->IsPlaying()) tweenerCorrect->Kill();

    curLevel = level;
    curLevelFaultsTimes = 0;
    levelStartTime = Tool::GetDateTimeNow();
    const std::string& name = levelName;

    PlayerData& pd = dm.playerData;
    if (pd.EnterHightestFindItemsLevel < level) {
        pd.EnterHightestFindItemsLevel = level;
        TalvikApp::CustomEvent("Enter-" + Tool::NumberFormat(curLevel) + "-" + Tool::NumberText(board),
                               Application::version());
        TalvikApp::LevelEvent(Tool::NumberText(curLevel), EventValue::ENTER);
    }

    auto it = uis.find(name);
    if (it != uis.end() && !it->second) {
        uis.erase(it);
        it = uis.end();
    }
    if (it == uis.end()) {
        GameObject* object =
            Resources::Instantiate(std::string(DataPath::FindItemsLevelPath) + name, gameObject());
        if (object) {
            object->SetName(name);
            if (auto* ui = object->GetComponent<UIBase>()) {
                uis[name] = ui;
            } else {
                Log::Error("UIManager::OpenLevel: the level '" + name + "' has no UIBase");
                GameObject::Destroy(object);
            }
        } else {
            Log::Error("UIManager::OpenLevel: the level '" + name + "' could not be created");
        }
    }

    EventManager::DispatchEvent(EventName::OnPlayerDataChange);

    it = uis.find(name);
    if (it != uis.end() && it->second) {
        it->second->gameObject()->SetActive(true);
        it->second->gameObject()->SetAsLastSibling();
    }

    auto hud = uis.find(UIName::UIMain);
    if (hud != uis.end() && hud->second) {
        hud->second->gameObject()->SetAsLastSibling();
        hud->second->gameObject()->SetActive(true);
        hud->second->OnResume();
    } else {
        OpenUI(UIName::UIMain, false);
    }

    EventManager::DispatchEvent(EventName::InitStage);
    PrefetchLevel(level + 1);
    return true;
}

void UIManager::PrefetchLevel(double level) const {
    double board = 0;
    if (!DataManager::Instance().levelConfigs.TryGetValue(level, board)) return;
    eng::ContentPacks::Want(std::string(DataPath::FindItemsLevelPath) + DataPath::UIFindItemsLevel +
                            Tool::NumberText(board));
}

bool UIManager::BoardInPlace(double level, const std::string& board) {
    using eng::ContentPacks::Availability;
    const Availability state = eng::ContentPacks::Want(board);
    if (state == Availability::Ready) {
        CloseBoardWait();
        return true;
    }
    if (state == Availability::Failed) {
        CloseBoardWait();
        Handle<UIManager> self(this);
        OpenUINoNetwork([self, level, board] {
            eng::ContentPacks::Retry(board);
            if (self) self->OpenLevel(level);
        });
        return false;
    }
    // Update asks again each frame until the board is in.
    waitingLevel_ = level;
    UIBase* wait = GetUIActive(UIName::UIContentWait) ? nullptr : GetUIComponent(UIName::UIContentWait, true);
    if (!wait) {
        auto it = uis.find(UIName::UIContentWait);
        if (it != uis.end()) wait = it->second.get();
    }
    if (!wait) return false;
    const int percent = static_cast<int>(eng::ContentPacks::Progress(board) * 100);
    if (GameObject* title = wait->gameObject()->Find("BG/txtTitle"))
        if (auto* text = title->GetComponent<Text>())
            text->SetText(Tool::GetLanguageStr(7) + " " + Tool::NumberText(level));
    if (GameObject* progress = wait->gameObject()->Find("BG/txtProgress"))
        if (auto* text = progress->GetComponent<Text>())
            text->SetText("\u2026 " + std::to_string(percent) + "%");
    return false;
}

void UIManager::CloseBoardWait() {
    if (waitingLevel_ == 0) return;
    waitingLevel_ = 0;
    if (GetUIActive(UIName::UIContentWait)) CloseUI(UIName::UIContentWait, false);
}

void UIManager::AddLocalLevel() {
    DataManager& dm = DataManager::Instance();
    const std::vector<double>& local = dm.localLevel;
    if (dm.levelConfigs.Count() >= local.size()) return;
    for (double b : local) {
        bool present = false;
        for (const auto& [lvl, board] : dm.levelConfigs)
            if (board == b) {
                present = true;
                break;
            }
        if (!present) dm.levelConfigs.Add(static_cast<double>(dm.levelConfigs.Count() + 1), b);
    }
    Tool::UniversalSaveDataByBF(DataPath::LevelConfigFilePath(), dm.levelConfigs);
}

}  // namespace game
