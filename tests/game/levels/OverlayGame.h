#pragma once
// A level played under the screens that lie over it (the tutorial, the hint spotlight, the skip
// offer): the game booted on the hand-made boards, its first level open.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/UISystem.h"
#include "game/boards/FindItemsContent.h"
#include "tests/game/boards/BoardGame.h"

namespace game {

class OverlayGame : public BoardGame {
protected:
    void SetUp() override {
        BoardGame::SetUp();
        Boot().Frames(2);
        ASSERT_NE(UIManager::Instance(), nullptr);
    }
    FindItemsContent* Board() { return Level()->Find("Content")->GetComponent<FindItemsContent>(); }
    // A plain tap at the centre of an object under an overlay (tap-object refuses a covered
    // point and ends the run): the overlay, not the script, must keep it from the object.
    bool TapUnder(const std::string& path) {
        GameObject* o = host_->Find(path);
        if (!o) {
            ADD_FAILURE() << "no " << path;
            return false;
        }
        const Rect r = host_->app().ui()->DesignRect(*o);
        return host_->Run("tap " + std::to_string(r.x + r.width / 2) + " " +
                          std::to_string(r.y + r.height / 2));
    }
    // Whether the item of level 1 (board 56) was reported found.
    bool Flew(int item) { return SentEvent("CUSTOM", "PD-L56-F" + std::to_string(item + 1), "1.0.0"); }
};

}  // namespace game
