#pragma once
// The stage list: a pop-up with a button for every level of the level order, each showing its
// board's thumbnail ("<board>.1" of Atlas/StageList; the locked look "<board>.2" is the button's
// disabled sprite). Levels above the highest unlocked one are locked; a tap on an open one enters
// it (an interstitial first, except on a player's first entry from the list and for VIP players).
// Its activation replaces the base's (no open transition): it reads the level order and the
// progress again and rebuilds the buttons, which are made once and reused. Where the thumbnails
// arrive after the game starts (the browser), it shows no buttons until they are in.
//
// Widgets: "Bg/Top/btnHome", "Bg/Top/btnReturn", "Bg/Top/bgTips/btnTips", "Bg/Top/bgTips/txtTips",
// "Bg/Top/txtLevel", "Bg/Center/ScrollStage" (a ScrollRect) and under its
// "Viewport/trsStageListGrid" the button template "btnLevel" with "txtLevel" and "imgLock". A
// button's optional "imgFrame" shows the prefab field "lockedFrame" (a sprite) on locked levels.
#include <string>
#include <vector>

#include "engine/resources/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/Game.h"
#include "game/shell/UIBase.h"

namespace game {

class UIStageList : public UIBase {
public:
    Handle<Button> btnHome;
    Handle<Button> btnReturn;
    Handle<Button> btnTips;
    Handle<Text> txtTips;
    Handle<Text> txtLevel;
    Handle<GameObject> trsStageListGrid;
    Handle<Button> btnLevel;
    Handle<ScrollRect> scrollStage;
    std::vector<Handle<Button>> btnLevels;
    std::vector<Handle<Text>> txtLevels;
    std::vector<Handle<Image>> imgLocked;
    std::vector<double> levelConfigIds;
    int levelListMaxCount = 15;
    AtlasPtr spriteAtlas;

    void OnCreateUI() override;
    void OnPlayerDataChange();
    // The title and every cell's level word in the current language.
    void OnLanguageChange();
    void RefrenshLevelList1();
    void EnterLevel(double levelId);

    void Load(const Fields& f) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Register(GameObject* button);
    void MakeButton();
    void OnLevelButton(double levelId);

    double unlocked_ = 1;
    std::string lockedFramePath_;
    SpritePtr openFrame_, lockedFrame_;
    std::vector<Handle<Image>> frames_;
    std::vector<int> clickIds_;  // each button's level listener, so its click sound stays
    bool listening_ = false;
    bool waitingForThumbnails_ = false;  // their download has not arrived (the browser's)
};

}  // namespace game
