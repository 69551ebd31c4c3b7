#include "game/shell/AdPlacement.h"

#include "game/sdk/SDKCustomEventName.h"
#include "game/state/DataManager.h"
#include "game/util/Tool.h"

namespace game {
namespace {

// "<name><level, two digits below 10>L<board>"; the board is "" for a level outside the order.
std::string LevelBoardName(const std::string& name, double level) {
    double board = 0;
    const bool known = DataManager::Instance().levelConfigs.TryGetValue(level, board);
    return name + Tool::NumberFormat(level) + "L" + (known ? Tool::NumberText(board) : "");
}

}  // namespace

AdPlacement AdPlacement::HudHint(double level) {
    // The version is read here, on the main thread: the reward arrives on the SDK's thread.
    const std::string ver = DataManager::Instance().GetVer();
    const std::string formatted = Tool::NumberFormat(level);
    return {{SDKCustomEventName::MainTipsAdClick + formatted, ver},
            {},
            {SDKCustomEventName::MainTipsSuccess + formatted, ver}};
}

AdPlacement AdPlacement::ResultHints() {
    const std::string ver = DataManager::Instance().GetVer();
    return {{SDKCustomEventName::PassAdClick, ver}, {}, {SDKCustomEventName::PassAdSuccess, ver}};
}

AdPlacement AdPlacement::SkipOffer(double level) {
    return {{}, {}, {LevelBoardName(SDKCustomEventName::SkipAdSuccess, level), "1"}};
}

AdPlacement AdPlacement::ShopFreeHint() {
    return {{}, {}, {}};
}

AdPlacement AdPlacement::HudFail() {
    return {{}, {}, {}};
}

AdPlacement AdPlacement::ResultNext(double passed) {
    return {{LevelBoardName(SDKCustomEventName::StageInterstitialReady, passed), "1"},
            {LevelBoardName(SDKCustomEventName::FindItemsIntWin, passed), "1"},
            {}};
}

AdPlacement AdPlacement::LastLevel(double level) {
    return {{}, {LevelBoardName(SDKCustomEventName::FindItemsIntWin, level), "1"}, {}};
}

AdPlacement AdPlacement::StageList() {
    return {{}, {}, {}};
}

}  // namespace game
