#include "game/levels/RegisterLevels.h"

#include "engine/core/ComponentRegistry.h"
#include "game/levels/AniCoin.h"
#include "game/levels/AniEvent.h"
#include "game/levels/AnimatorEvent.h"
#include "game/levels/Guide.h"
#include "game/levels/HollowOutMask.h"
#include "game/levels/IAdaptiveEvent.h"
#include "game/levels/ImageWithHole.h"
#include "game/levels/ItemDrags.h"
#include "game/levels/MainScrollView.h"
#include "game/levels/PinchZoom.h"
#include "game/levels/UIGuide.h"
#include "game/levels/UILevelPass.h"
#include "game/levels/UILevelTips.h"
#include "game/levels/UIMain.h"
#include "game/levels/UISKip.h"
#include "game/levels/UIStageList.h"

namespace game {

void RegisterLevelsComponents() {
    ComponentRegistry::Register<ItemDrags>("ItemDrags");
    ComponentRegistry::Register<PinchZoom>("PinchZoom");
    ComponentRegistry::Register<IAdaptiveEvent>("IAdaptiveEvent");
    ComponentRegistry::Register<AnimatorEvent>("AnimatorEvent");
    ComponentRegistry::Register<AniEvent>("AniEvent");
    ComponentRegistry::Register<UIMain>("UIMain");
    ComponentRegistry::Register<UILevelPass>("UILevelPass");
    ComponentRegistry::Register<AniCoin>("AniCoin");
    ComponentRegistry::Register<UIStageList>("UIStageList");
    ComponentRegistry::Register<MainScrollView>("MainScrollView");
    ComponentRegistry::Register<UISKip>("UISKip");
    ComponentRegistry::Register<UILevelTips>("UILevelTips");
    ComponentRegistry::Register<Guide>("Guide");
    ComponentRegistry::Register<UIGuide>("UIGuide");
    ComponentRegistry::Register<ImageWithHole>("ImageWithHole");
    ComponentRegistry::Register<HollowOutMask>("HollowOutMask");
}

}  // namespace game
