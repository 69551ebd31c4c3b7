#include "game/shell/DataPath.h"

#include "engine/platform/Application.h"

namespace game {

std::string DataPath::LevelConfigFilePath() {
    return eng::Application::persistentDataPath() + "/LevelConfig.txt";
}

std::string DataPath::PlayerDataFilePath() {
    return eng::Application::persistentDataPath() + "/PlayerData.txt";
}

std::string DataPath::TipsLevelFilePath() {
    return eng::Application::persistentDataPath() + "/TipsLevel.txt";
}

}  // namespace game
