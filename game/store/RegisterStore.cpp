#include "game/store/RegisterStore.h"

#include "engine/core/ComponentRegistry.h"
#include "game/store/ItemBrainCoin.h"
#include "game/store/UIFeedback.h"
#include "game/store/UIRate.h"
#include "game/store/UISetting.h"
#include "game/store/UIShop.h"

namespace game {

void RegisterStoreComponents() {
    ComponentRegistry::Register<UIShop>("UIShop");
    ComponentRegistry::Register<ItemBrainCoin>("ItemBrainCoin");
    ComponentRegistry::Register<UIRate>("UIRate");
    ComponentRegistry::Register<UISetting>("UISetting");
    ComponentRegistry::Register<UIFeedback>("UIFeedback");
}

}  // namespace game
