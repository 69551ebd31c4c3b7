#pragma once
// The screen of one level, "UIFindItemsLevel<N>": a thin screen around its "Content", whose board
// does the playing. One type for every board number; the number decides which child objects the
// screen looks up (three layouts exist) and keeps for the level's content.
#include "engine/core/Component.h"
#include "game/Game.h"
#include "game/shell/UIBase.h"

namespace game {

class UIFindItemsLevel : public UIBase {
public:
    enum class Kind { A, B, C, None };

    int board = 0;
    Handle<GameObject> trsFindItemsGrid;   // kinds A and B
    Handle<GameObject> trsItemInFindGrid;  // kind A
    Handle<GameObject> trsbtnFindGrid;     // kind B

    // The layout family of a board number; None for numbers that have no board.
    static Kind KindOf(int board);

    void Load(const Fields& f) override;
    void RemapRefs(const CloneMap& map) override;

protected:
    void Awake() override;
};

}  // namespace game
