#pragma once
// Resource folders and the paths of the three local files. The file paths are functions because
// the data folder is known only at run time.
#include <string>

namespace game {

struct DataPath {
    static constexpr const char* ImagePath = "Image/";
    static constexpr const char* AtlasPath = "Atlas/";
    static constexpr const char* UIMainAtlas = "Atlas/UIMain";
    static constexpr const char* LevelAtlas = "Atlas/Level";
    static constexpr const char* PrefabPath = "Prefabs/";
    static constexpr const char* UIPath = "Prefabs/UI/";
    static constexpr const char* UILevel = "UILevel";
    static constexpr const char* UIFindItemsLevel = "UIFindItemsLevel";
    static constexpr const char* LevelUIPath = "Prefabs/Level/";
    static constexpr const char* FindItemsLevelPath = "Prefabs/FindItems/";
    static constexpr const char* imgCorrect = "Prefabs/imgCorrect";
    static constexpr const char* imgWrong = "Prefabs/imgWrong";
    static constexpr const char* imgEraser = "Prefabs/imgEraser";
    static constexpr const char* TailingPath = "Prefabs/Prop/FireSpray";
    static constexpr const char* MaterialsPath = "Materials/";

    // The app data folder + "/LevelConfig.txt" and so on.
    static std::string LevelConfigFilePath();
    static std::string PlayerDataFilePath();
    static std::string TipsLevelFilePath();
};

}  // namespace game
