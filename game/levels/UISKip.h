#pragma once
// The skip offer, opened by the HUD's skip button without hints enough for an instant skip. With
// 2 or more hints it offers the skip for 2; with fewer, an advert for +1 and the shop. A finished
// advert keeps the offer open with the new balance, so the player may skip next.
#include <cstdint>

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/Game.h"
#include "game/shell/UIBase.h"

namespace game {

class UISKip : public UIBase {
public:
    Handle<Text> txtTitle;     // "BG/txtTitle"
    Handle<Button> btnClose;   // "BG/btnClose"
    Handle<Text> txtTipsCost;  // "BG/ImgTips/txtTipsCost"
    Handle<Text> txtTip;       // "BG/txtTip"
    Handle<Button> btnSkip;    // "BG/btnSkip"
    Handle<Text> txtSkip;      // "BG/btnSkip/txtSkip"
    Handle<Button> btnAd;      // "BG/btnAd"
    Handle<Text> txtTipsNum;   // "BG/btnAd/txtTipsNum"
    Handle<Button> btnShop;    // "BG/btnShop"
    Handle<Text> txtShop;      // "BG/btnShop/txtShop"
    int32_t tipsCost = 2;

    // Shows the buttons the balance allows.
    void OnPlayerDataChange();

    void OnCreateUI() override;

protected:
    void OnEnable() override;  // refreshes; no open transition

private:
    void OnSkip();
    void OnAd();
    void OnShop();
};

}  // namespace game
