#pragma once
// The result screen: the success panel after a won level, the fail panel when the hearts run out.
#include "game/Game.h"
#include "game/shell/UIBase.h"

namespace game {

class UILevelPass : public UIBase {
public:
    // true: the success panel; false: the fail panel.
    void SetData(bool isPass);

protected:
    bool isPass = true;
};

}  // namespace game
