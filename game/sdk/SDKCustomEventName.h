#pragma once
// The analytics event names. In a name "x" stands for the level number and "y" for the board number,
// and in "PD-L[a]-F[n]" "a" for the board number and "n" for the item number; the sender replaces them.
#include <string>

namespace game {

struct SDKCustomEventName {
    static inline const std::string LoginTimes = "LoginTimes";
    static inline const std::string LoginTime = "LoginTime";
    static inline const std::string GoBackGround = "GoBackGround";
    static inline const std::string ShopFreeShopAdClick = "ShopFreeShopAdClick";
    static inline const std::string ShopFreeShopAdSuccess = "ShopFreeShopAdSuccess";
    static inline const std::string StageEnter = "Enter-x-y";
    static inline const std::string StagePass = "Pass-x-y";
    static inline const std::string StageUseTips = "Hint-x-y";
    static inline const std::string StageUseSkip = "Skip-x-y";
    static inline const std::string MianAdGetBrainCoinClick = "Tokens-level";
    static inline const std::string MianAdGetBrainCoinSuccess = "MianAdGetBrainCoinSuccess";
    static inline const std::string TipsAdClick = "TipsAdClick";
    static inline const std::string TipAdSuccess = "TipAdSuccess";
    static inline const std::string MainTipsAdClick = "MainTipsAdClick";
    static inline const std::string MainTipsSuccess = "MainTipsSuccess";
    static inline const std::string SkipAdClick = "SkipAdClick";
    static inline const std::string SkipAdSuccess = "SkipAdSuccess";
    static inline const std::string PassAdClick = "PassAdClick";
    static inline const std::string PassAdSuccess = "PassAdSuccess";
    static inline const std::string StageInterstitialReady = "Interstitial-ready";
    static inline const std::string StageInterstitialAd = "Int-x-y";
    static inline const std::string OpenShopBuyBrainCoin = "OpenTopUPUI";
    static inline const std::string PurchaseId = "Purchase-id";
    static inline const std::string StagePassStepOn = "Dislike-level";
    static inline const std::string StagePassBelaud = "Like-level";
    static inline const std::string BuyVip = "BuyVip";
    static inline const std::string LevelPassUseTime = "Pass-x-y";
    static inline const std::string FaultsLevel = "Faults-level";
    static inline const std::string Rate = "Rate";
    static inline const std::string Gender = "Gender";
    static inline const std::string Language = "Language";
    static inline const std::string AutoLanguage = "AutoLanguage";
    static inline const std::string FindItemsIntWin = "F_AD-Int_FindDif-Win";
    static inline const std::string GamePlayFindItemsEnter = "F_GamePlay_FindDif_Enter";
    static inline const std::string OpenGame = "OpenGame";
    static inline const std::string ShowOpenAd = "ShowOpenad";
    static inline const std::string TipsAddBrainAdClick = "TipsAddBrainAdClick";
    static inline const std::string TipsAddBrainAdSuccess = "TipsAddBrainAdSuccess";
    static inline const std::string Feedback = "Feedback";
    static inline const std::string Login = "Login";
    static inline const std::string FindItemLevelIndex = "PD-L[a]-F[n]";
};

}  // namespace game
