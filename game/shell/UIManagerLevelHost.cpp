// The level host's operations of UIManager that start-up uses: opening a level and completing
// the level order after an app update. The answer judging (GetImgCorrect, GetImgWrong) and the
// pause helpers join this file with the level host.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/resources/Resources.h"
#include "game/sdk/TalvikApp.h"
#include "game/shell/DataPath.h"
#include "game/shell/EventManager.h"
#include "game/shell/EventName.h"
#include "game/shell/UIManager.h"
#include "game/shell/UIName.h"
#include "game/state/DataManager.h"
#include "game/util/Tool.h"

namespace game {
namespace {

// Board and level numbers are whole numbers stored as doubles; print them as integers.
std::string NumberText(double n) {
    const auto whole = static_cast<long long>(n);
    if (static_cast<double>(whole) == n) return std::to_string(whole);
    std::string s = std::to_string(n);
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}

}  // namespace

std::string UIManager::GetUILevelName(double level) const {
    double board = 0;
    if (!DataManager::Instance().levelConfigs.TryGetValue(level, board)) return "";
    return std::string(DataPath::UIFindItemsLevel) + NumberText(board);
}

void UIManager::OpenLevel(double level) {
    DataManager& dm = DataManager::Instance();
    double board = 0;
    if (!dm.levelConfigs.TryGetValue(level, board)) return;
    if (curLevel != 0) DestroyUI(GetUILevelName(curLevel));
    if (imgCorrect) imgCorrect->gameObject()->SetActive(false);
    if (tweenerCorrect && tweenerCorrect->IsPlaying()) tweenerCorrect->Kill();

    curLevel = level;
    curLevelFaultsTimes = 0;
    levelStartTime = Tool::GetDateTimeNow();
    const std::string name = std::string(DataPath::UIFindItemsLevel) + NumberText(board);

    PlayerData& pd = dm.playerData;
    if (pd.EnterHightestFindItemsLevel < level) {
        pd.EnterHightestFindItemsLevel = level;
        TalvikApp::CustomEvent("Enter-" + Tool::NumberFormat(curLevel) + "-" + NumberText(board),
                               Application::version());
        TalvikApp::LevelEvent(NumberText(curLevel), EventValue::ENTER);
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
