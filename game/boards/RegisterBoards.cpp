#include "game/boards/RegisterBoards.h"

#include "engine/core/ComponentRegistry.h"
#include "game/boards/FindItemsContent.h"
#include "game/boards/ItemInFind.h"
#include "game/boards/ItemNeedFound.h"
#include "game/boards/UIFindItemsLevel.h"

namespace game {

void RegisterBoardsComponents() {
    ComponentRegistry::Register<FindItemsContent>("FindItemsContent");
    ComponentRegistry::Register<ItemInFind>("ItemInFind");
    ComponentRegistry::Register<ItemNeedFound>("ItemNeedFound");
    ComponentRegistry::Register<UIFindItemsLevel>("UIFindItemsLevel");
}

}  // namespace game
