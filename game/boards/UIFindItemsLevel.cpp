#include "game/boards/UIFindItemsLevel.h"

#include <string>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace game {

UIFindItemsLevel::Kind UIFindItemsLevel::KindOf(int b) {
    if (b == 1) return Kind::B;
    if (b == 46 || b == 47 || b == 48 || b == 55) return Kind::C;
    const bool a = (b >= 2 && b <= 17) || (b >= 19 && b <= 22) || (b >= 26 && b <= 44) ||
                   (b >= 49 && b <= 54) || b == 56 || b == 57 || b == 67 || b == 68;
    return a ? Kind::A : Kind::None;
}

void UIFindItemsLevel::Load(const Fields& f) {
    UIBase::Load(f);
    board = f.Int("board", board);
    if (KindOf(board) == Kind::None)
        f.Fault("UIFindItemsLevel: " + std::to_string(board) + " is no board number");
}

void UIFindItemsLevel::RemapRefs(const CloneMap& map) {
    UIBase::RemapRefs(map);
    trsFindItemsGrid = map.Remap(trsFindItemsGrid);
    trsItemInFindGrid = map.Remap(trsItemInFindGrid);
    trsbtnFindGrid = map.Remap(trsbtnFindGrid);
}

void UIFindItemsLevel::Awake() {
    GameObject* self = gameObject();
    auto find = [self](const char* path) {
        GameObject* g = self->Find(path);
        if (!g) Log::Error("UIFindItemsLevel on '" + self->Path() + "': no '" + path + "' in the layout");
        return Handle<GameObject>(g);
    };
    switch (KindOf(board)) {
        case Kind::A:
            trsFindItemsGrid = find("Content/SrollRectFindItems/Viewport/trsFindItemsGrid");
            trsItemInFindGrid = find("Content/mask/BG/trsItemInFindGrid");
            break;
        case Kind::B:
            trsbtnFindGrid = find("Content/mask/BG/trsbtnFindGrid");
            trsFindItemsGrid = find("Content/Scroll View/Viewport/trsFindItemsGrid");
            break;
        case Kind::C:
        case Kind::None:
            break;
    }
    OnCreateUI();
}

}  // namespace game
