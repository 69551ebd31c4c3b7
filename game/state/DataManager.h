#pragma once
// The holder of the current player record, the level order and a few fixed values. One instance,
// created on first use; everyone reads and writes the record in place through it.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "game/Game.h"
#include "game/state/LevelConfigMap.h"
#include "game/state/PlayerData.h"

namespace game {

class DataManager {
public:
    static DataManager& Instance();
    // A fresh holder, as at program start.
    static void ResetForTests();

    static constexpr int64_t DaysTotalSecond = 86400;
    static constexpr int64_t WeeksTotalSecond = 604800;
    static constexpr int64_t MonthlyCardTotalSecond = 2592000;

    PlayerData playerData;
    Vec2 CurPhoneCanvasPos{0, 0};
    bool isFinshCallBack = false;
    LevelConfigMap levelConfigs;
    std::vector<double> useTipLevel;
    std::vector<double> localLevel;
    float GrandPrizeStage = 30;

    // Hint images by id (sprite names); nothing fills it.
    std::map<double, std::vector<std::string>> imgTipsList;
    std::vector<double> unlockModeLevels{15, 25, 35, 45, 55, 65, 75, 85};
    LevelConfigMap jigsawConfigs;
    LevelConfigMap perspectiveConfigs;
    LevelConfigMap eraseConfigs;
    std::string ver = "0";

    // "M-" (Gender 1), "F-" (Gender 2) or "S-", followed by the record's ver.
    std::string GetVer() const;
    // The entry of tipsId, or a new empty list.
    std::vector<std::string> GetImgTipsList(double tipsId) const;
};

}  // namespace game
