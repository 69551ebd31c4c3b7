#include "game/shell/RegisterShell.h"

#include "engine/core/ComponentRegistry.h"
#include "game/shell/BannerSpace.h"
#include "game/shell/EventPermeate.h"
#include "game/shell/LanguageText.h"
#include "game/shell/SetCameraAndCanvas.h"
#include "game/shell/UGUIEventListener.h"
#include "game/shell/UIBase.h"
#include "game/shell/UICallBack.h"
#include "game/shell/UIHome.h"
#include "game/shell/UIManager.h"
#include "game/shell/UINoNetwork.h"
#include "game/shell/UITips.h"
#include "game/shell/UniversalButton.h"
#include "game/shell/UniversalToggle.h"

namespace game {

void RegisterShellComponents() {
    ComponentRegistry::Register<UIManager>("UIManager");
    ComponentRegistry::Register<BannerSpace>("BannerSpace");
    ComponentRegistry::Register<UIBase>("UIBase");
    ComponentRegistry::Register<UICallBack>("UICallBack");
    ComponentRegistry::Register<SetCameraAndCanvas>("SetCameraAndCanvas");
    ComponentRegistry::Register<UITips>("UITips");
    ComponentRegistry::Register<UINoNetwork>("UINoNetwork");
    ComponentRegistry::Register<UniversalButton>("UniversalButton");
    ComponentRegistry::Register<LanguageText>("LanguageText");
    ComponentRegistry::Register<UniversalToggle>("UniversalToggle");
    ComponentRegistry::Register<UGUIEventListener>("UGUIEventListener");
    ComponentRegistry::Register<EventPermeate>("EventPermeate");
    ComponentRegistry::Register<UIHome>("UIHome");
}

}  // namespace game
