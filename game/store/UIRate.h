#pragma once
// The rating prompt: one to five stars and a submit button, shown once in a player's life. Five
// stars go to the store's review flow, fewer to the feedback screen; either way the record keeps
// isAppReviewed and the prompt destroys itself. There is no close button.
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/Game.h"
#include "game/shell/UIBase.h"

namespace game {

class UIRate : public UIBase {
public:
    Handle<Text> txtTitle;               // "BG/txtTitle"
    Handle<Text> txtTips;                // "BG/txtTips"
    Handle<GameObject> trsBtnStarsGrid;  // "BG/trsBtnStarsGrid": one child per star button
    Handle<Button> btnOk;                // "BG/btnOk"
    Handle<Text> txtOk;                  // "BG/btnOk/txtOk"
    std::vector<Handle<Button>> btnStars;
    std::vector<Handle<Image>> imgStars;  // the filled star: the first child of each star button
    int num = 0;                          // stars chosen; 0 before any choice

    // Fills stars 0 .. index - 1, empties the rest; submit is possible from one star on.
    void GetStars(int index);
    void Submit();

    void OnCreateUI() override;
    void OnOpenUI() override;

protected:
    void Start() override;  // wires the stars and the submit button
};

}  // namespace game
