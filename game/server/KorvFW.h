#pragma once
// The server client's host component: one scene root object "KorvFW" that lives for the whole run
// (screens come and go under the controller, this stays), so request routines are never cut short
// by a screen change. It advances the server clock and forwards the log's errors, exceptions and
// failed assertions to the server.
#include <string>
#include <thread>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "game/Game.h"

namespace game::TalvikFW {

class KorvFW : public Component {
public:
    bool bIsShowStackTrace = true;
    std::string lastLogString;
    std::string lastLogStackTrace;
    LogType lastLogType = LogType::Log;
    float lastdelta = 0;

    // The host, made on first use in the current scene; null when there is no scene.
    static KorvFW* Host();

    void HandleMessage(const std::string& logString, const std::string& logStackTrace, LogType logType);
    // "deviceName: ...\ndeviceModel: ...\noperatingSystem:...\ngraphicsDeviceName: ...\n"
    static std::string DeviceText();

protected:
    void Awake() override;
    void OnDestroy() override;
    void Update() override;

private:
    int logHook_ = 0;
    std::thread::id mainThread_;
};

}  // namespace game::TalvikFW
