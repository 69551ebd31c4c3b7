#include "game/GameReset.h"

#include "game/audio/AudioManager.h"
#include "game/sdk/TalvikApp.h"
#include "game/sdk/TalvikSettings.h"
#include "game/server/Network.h"
#include "game/server/ServerSettings.h"
#include "game/shell/EventManager.h"
#include "game/shell/UGUIEventListener.h"
#include "game/shell/UIManager.h"
#include "game/state/DataManager.h"
#include "game/util/Tool.h"

namespace game {

void EndGameRun() {
    // Each subsystem adds its singletons' ResetForTests() here.
    AudioManager::ResetForTests();
    DataManager::ResetForTests();
    EventManager::ResetForTests();
    UIManager::ResetForTests();
    TalvikSettings::ResetForTests();
    Tool::ResetForTests();
    UGUIEventListener::ResetForTests();
    TalvikFW::Network::ResetForTests();
    TalvikFW::ServerSettings::Clear();
}

void ResetGame() {
    // First: a bridge's thread may still call into the singletons.
    TalvikApp::ResetForTests();
    EndGameRun();
}

}  // namespace game
