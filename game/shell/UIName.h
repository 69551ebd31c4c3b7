#pragma once
// The screen names; each value is its own name, and the screen's resource is DataPath::UIPath + name.
namespace game {

struct UIName {
    static constexpr const char* UILoading = "UILoading";
    static constexpr const char* UILogin = "UILogin";
    static constexpr const char* UIMain = "UIMain";
    static constexpr const char* UIHome = "UIHome";
    static constexpr const char* UISetting = "UISetting";
    static constexpr const char* UITips = "UITips";
    static constexpr const char* UIShop = "UIShop";
    static constexpr const char* UIRank = "UIRank";
    static constexpr const char* UINickNameTip = "UINickNameTip";
    static constexpr const char* UISuccessfulGot = "UISuccessfulGot";
    static constexpr const char* UIAreYouSure = "UIAreYouSure";
    static constexpr const char* UINoNetwork = "UINoNetwork";
    static constexpr const char* UIContentWait = "UIContentWait";
    static constexpr const char* UIChangeName = "UIChangeName";
    static constexpr const char* UIDailyReward = "UIDailyReward";
    static constexpr const char* UIUpdate = "UIUpdate";
    static constexpr const char* UIRate = "UIRate";
    static constexpr const char* UISwitchAccountTip = "UISwitchAccountTip";
    static constexpr const char* UISetting_Language = "UISetting_Language";
    static constexpr const char* UIReceiveReward = "UIReceiveReward";
    static constexpr const char* UICongratulations = "UICongratulations";
    static constexpr const char* UIPassStageGifts = "UIPassStageGifts";
    static constexpr const char* UILevel = "UILevel";
    static constexpr const char* UILevelPass = "UILevelPass";
    static constexpr const char* UIStageList = "UIStageList";
    static constexpr const char* UILevelTips = "UILevelTips";
    static constexpr const char* UIVip = "UIVip";
    static constexpr const char* UIGender = "UIGender";
    static constexpr const char* UIInterstitialAdsTip = "UIInterstitialAdsTip";
    static constexpr const char* UIMora = "UIMora";
    static constexpr const char* UIChooseMoraGender = "UIChooseMoraGender";
    static constexpr const char* UIMoraFaild = "UIMoraFaild";
    static constexpr const char* UIMoraReward = "UIMoraReward";
    static constexpr const char* UIMoraModelUnlock = "UIMoraModelUnlock";
    static constexpr const char* UISelectMode = "UISelectMode";
    static constexpr const char* UIGrandPrize = "UIGrandPrize";
    static constexpr const char* UIUnlockMode = "UIUnlockMode";
    static constexpr const char* UIUnlockStageTips = "UIUnlockStageTips";
    static constexpr const char* UISKip = "UISKip";
    static constexpr const char* UIFeedback = "UIFeedback";
    static constexpr const char* UIGuide = "UIGuide";
};

}  // namespace game
