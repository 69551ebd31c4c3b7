#include "game/levels/UILevelPass.h"

namespace game {

void UILevelPass::SetData(bool pass) {
    isPass = pass;
}

}  // namespace game
