#include "game/store/RegisterStore.h"

#include "engine/core/ComponentRegistry.h"
#include "game/store/ItemBrainCoin.h"
#include "game/store/UIShop.h"

namespace game {

void RegisterStoreComponents() {
    ComponentRegistry::Register<UIShop>("UIShop");
    ComponentRegistry::Register<ItemBrainCoin>("ItemBrainCoin");
}

}  // namespace game
