#pragma once
// The result screen: the success panel after a won level (Next, and an advert for 2 hints), the
// fail panel when the hearts run out (Return to the stage list, Retry). Interstitials between
// levels are paced here: Next shows one to a player without VIP when the SDK has one ready.
//
// Widgets are bound by fixed paths below the screen (see OnCreateUI); a missing one is logged as
// a content error and its part of the screen does nothing.
#include <functional>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/Game.h"
#include "game/shell/UIBase.h"

namespace game {

class UILevelPass : public UIBase {
public:
    Handle<Button> btnNoAds;
    Handle<GameObject> trsSuccess;
    Handle<Text> txtSuccessTitle;
    Handle<Button> btnAd;
    Handle<Image> imgBrain;
    Handle<Text> txtAd;
    Handle<Button> btnNext;
    Handle<Text> txtNext;
    Handle<GameObject> trsFail;
    Handle<Text> txtFailTitle;
    Handle<Button> btnReturn;
    Handle<Text> txtReturn;
    Handle<Button> btnRetry;
    Handle<Text> txtRetry;
    Handle<GameObject> trsLeft, trsRight;  // where Next and the advert button may stand
    double lvId = 0;                       // the level this result is about
    bool isPass = true;

    // true: the success panel; false: the fail panel.
    void SetData(bool isPass);
    // Next: on with a network, else the no-network screen, whose retry comes back here.
    void CloseSelf();
    // The interstitial step after Next, then on to the next level.
    void ShowIntAd();
    // Opens the next level and hides this screen at once.
    void CloseUI();

    void OnCreateUI() override;
    void OnOpenUI() override;

private:
    void OnAdClick();
    void OnReturnClick();
    void OnRetryClick();
    void ConsiderRating();
    void PlaceButtons();
    // The connectivity check of the controller, and its no-network screen with a retry.
    static bool CheckNetWork();
    static void OpenUINoNetwork(std::function<void()> retry);
};

}  // namespace game
