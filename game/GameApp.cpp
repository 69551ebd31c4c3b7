#include "game/GameApp.h"

#include "engine/bridge/JavaBridge.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "game/GameReset.h"
#include "game/audio/RegisterAudio.h"
#include "game/boards/RegisterBoards.h"
#include "game/demo/DemoComponents.h"
#include "game/levels/RegisterLevels.h"
#include "game/sdk/RegisterSdk.h"
#include "game/sdk/gate/TalvikGateDesktop.h"
#include "game/server/Network.h"
#include "game/server/RegisterServer.h"
#include "game/server/ServerSettings.h"
#include "game/shell/RegisterShell.h"
#include "game/shell/UIHome.h"
#include "game/state/DataManager.h"
#include "game/store/RegisterStore.h"
#include "game/tables/GetSystemLanguageWrapper.h"

namespace game {

eng::App::Config MakeAppConfig() {
    eng::App::Config c;
    c.title = "QuirkQuest";
    c.identifier = "com.quirkquest.and";
    c.version = "1.0.0";
    c.registerComponents = [] {
        RegisterDemoComponents();
        RegisterAudioComponents();
        RegisterShellComponents();
        RegisterSdkComponents();
        RegisterLevelsComponents();
        RegisterBoardsComponents();
        RegisterStoreComponents();
        RegisterServerComponents();
    };
    // The main scene: both canvases, the controller and the audio manager. The engine demo stays
    // reachable with --show Prefabs/Demo/UIDemo.
    c.boot = [](eng::App& app) {
        TalvikGateDesktop::Install(app);  // the SDK's desktop stand-in, unless a test set a bridge
        if (!eng::Resources::Instantiate("Prefabs/Scene/Main", nullptr))
            eng::Log::Error("MakeAppConfig: the main scene Prefabs/Scene/Main could not be loaded");
        // With server settings the client and its host component start now, so that errors from
        // here on reach the server; without them the game plays offline and sends nothing.
        if (TalvikFW::ServerSettings::LoadAtStart()) TalvikFW::Network::instance();
        UIHome::SetScriptStep(true);
    };
    // A previewed screen reads its texts in the language of the system locale (--locale).
    c.prepareShow = [](eng::App&) {
        DataManager::Instance().playerData.curLanguage = static_cast<int32_t>(
            GetSystemLanguageWrapper::LanguageFromTag(GetSystemLanguageWrapper::GetSystemLanguage_STCN()));
    };
    // Ends what the boot started: the stand-in first, so its thread is over (when nothing else
    // holds it) before the singletons its callbacks reach are reset. A test's own bridge stays.
    c.teardown = [] {
        UIHome::SetScriptStep(false);
        if (dynamic_cast<TalvikGateDesktop*>(eng::JavaBridge::Current().get()))
            eng::JavaBridge::SetCurrent(nullptr);
        EndGameRun();
    };
    return c;
}

}  // namespace game
