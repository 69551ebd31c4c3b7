#pragma once
// The in-level HUD over every level: the hint balance, the level number, the hearts and six
// buttons (home, stage list, add hints, add brain, hint, skip). It spends a heart on a wrong tap
// from level 11 on and fails the attempt when none is left, spends hints on a hint or a skip,
// pulses the hint button after ten seconds of play and runs the grand-prize challenge's
// one-second tick. Lives in the normal layer, hidden (never destroyed) between levels.
//
// Widgets by path: "BG/Top/btnHome", "BG/Top/btnStageChoose", "BG/Top/bgTips/txtTips",
// "BG/Top/bgTips/btnAdd", "BG/Top/txtLevel", "BG/Top/btnAddBrain", "BG/Top/trsHeartGrid" (one child
// per heart slot, each with "imgHeart" and "txtIllimited"), "BG/Bottom/btnTips", "BG/Bottom/btnSkip".
//
// Optional: the buttons' labels "BG/Bottom/btnSkip/Text" and "BG/Bottom/btnTips/Text", and the hint
// button's badge "BG/Bottom/btnTips/badge" with the balance "txtCount" or, with no hints left, the
// advert mark "imgAd".
//
// Prefab field: "bannerSpace" (design pixels): how far the top bar moves down while the top banner
// advert is up, so the banner does not cover it.
#include <memory>
#include <vector>

#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/Game.h"
#include "game/shell/UIBase.h"

namespace game {

class UIMain : public UIBase {
public:
    Handle<Button> btnHome;
    Handle<Button> btnStageChoose;
    Handle<Text> txtTips;
    Handle<Button> btnAdd;
    Handle<Text> txtLevel;
    Handle<Button> btnAddBrain;
    Handle<GameObject> trsHeartGrid;
    Handle<Button> btnTips;
    Handle<Button> btnSkip;
    std::vector<Handle<GameObject>> imgHearts;
    std::vector<Handle<GameObject>> txtIllimiteds;
    int heartNum = 5;
    int tipsCost = 2;
    TweenPtr tipAni;
    bool isCanStarTipAni = false;
    bool isStopTipAni = false;
    float dt = 0;
    float bannerSpace = 0;

    // A new attempt: every heart back.
    void InitStage();
    // Hint balance, level text, unlimited-hearts labels and the skip button; then saves the record.
    void OnPlayerDataChange();
    void OnLanguegeChange();
    // One grow-and-shrink cycle of the hint button; it runs the next one itself.
    void BtnTipAni();
    void ShowAddBrainTips();
    // A tap that hit nothing: a heart from level 11 on, the fail panel when none is left.
    void WrongOperation();

    void OnCreateUI() override;
    void Load(const Fields& f) override;
    void RemapRefs(const CloneMap& map) override;

    // Whether the music is off for a rewarded advert that has not paid out yet.

protected:
    void Start() override;
    void OnEnable() override;  // replaces the base: no open transition for the HUD
    void Update() override;
    void OnDestroy() override;

private:
    void StopTipAni();
    void IsOrganic();
    void StopPulse();
    void OnBtnHome();
    void OnBtnTips();
    void OnBtnSkip();
    void RewardedTip();
    void RefreshHearts();

    void RefreshBadge();

    Handle<Text> txtSkipLabel_, txtTipsLabel_, txtBadge_;
    Handle<GameObject> badgeAd_;
    TweenPtr shrinkAni_;  // the pulse's shrink step
    bool started_ = false;
};

}  // namespace game
