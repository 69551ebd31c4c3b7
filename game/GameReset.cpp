#include "game/GameReset.h"

#include "game/audio/AudioManager.h"

#include "game/sdk/TalvikApp.h"
#include "game/sdk/TalvikSettings.h"
#include "game/shell/EventManager.h"
#include "game/shell/UGUIEventListener.h"
#include "game/shell/UIManager.h"
#include "game/state/DataManager.h"
#include "game/util/Tool.h"

namespace game {

void ResetGame() {
    // Each subsystem adds its singletons' ResetForTests() here.
    AudioManager::ResetForTests();
    DataManager::ResetForTests();
    EventManager::ResetForTests();
    UIManager::ResetForTests();
    TalvikApp::ResetForTests();
    TalvikSettings::ResetForTests();
    Tool::ResetForTests();
    UGUIEventListener::ResetForTests();
}

}  // namespace game
