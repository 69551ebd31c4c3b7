/*
 * Keeps one host component alive for the server client and does its per-frame and logging work.
 * Host finds or creates the component, Awake hooks it into the log, and OnDestroy unhooks it.
 * Update turns frame time into whole seconds on Network's clock, while HandleMessage drops repeats
 * and passes serious messages to Network.
 */
#include "game/server/KorvFW.h"

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/SystemInfo.h"
#include "game/server/Network.h"

namespace game::TalvikFW {

namespace {
Handle<KorvFW>& Stored() {
    static Handle<KorvFW> korvfw;
    return korvfw;
}
}  // namespace

// A destroyed host leaves the handle empty, so the next call makes a new one. Network's
// constructor calls this before its instance is stored, so calling Network::instance() from here
// would start a second construction.
KorvFW* KorvFW::Host() {
    Handle<KorvFW>& stored = Stored();
    if (stored) return stored.get();
    if (!Scene::Current()) return nullptr;
    GameObject* object = GameObject::Create("KorvFW");
    stored = object->AddComponent<KorvFW>();
    return stored.get();
}

void KorvFW::Awake() {
    mainThread_ = std::this_thread::get_id();
    // Hooks run on whichever thread logged; only the main thread's messages are forwarded, and
    // the handle keeps a late message from reaching a destroyed host.
    Handle<KorvFW> self(this);
    const std::thread::id main = mainThread_;
    logHook_ = Log::AddHook([self, main](const std::string& message, const std::string& trace, LogType type) {
        if (std::this_thread::get_id() != main) return;
        if (KorvFW* host = self.get()) host->HandleMessage(message, trace, type);
    });
}

void KorvFW::OnDestroy() {
    if (logHook_) Log::RemoveHook(logHook_);
    logHook_ = 0;
}

void KorvFW::Update() {
    // At most one second a frame, however long the frame was.
    lastdelta += Time::deltaTime();
    // The remainder is carried over: two frames of 0.6 s make 1.2, which adds one second and
    // leaves 0.2. After a long frame the surplus is paid out over the following frames.
    if (lastdelta >= 1.0f) {
        lastdelta -= 1.0f;
        Network::instance().cursertime += 1;
    }
}

std::string KorvFW::DeviceText() {
    return "deviceName: " + SystemInfo::deviceName() + "\ndeviceModel: " + SystemInfo::deviceModel() +
           "\noperatingSystem:" + SystemInfo::operatingSystem() +
           "\ngraphicsDeviceName: " + SystemInfo::graphicsDeviceName() + "\n";
}

void KorvFW::HandleMessage(const std::string& logString, const std::string& logStackTrace, LogType logType) {
    if (logString.empty() && logStackTrace.empty()) return;
    // Only a direct repeat is dropped. Warnings and plain logs are remembered too, so the same
    // error is sent again once another message has come between.
    if (logString == lastLogString && logStackTrace == lastLogStackTrace && logType == lastLogType) return;
    lastLogString = logString;
    lastLogStackTrace = logStackTrace;
    lastLogType = logType;
    const std::string trace = bIsShowStackTrace ? logStackTrace : std::string();
    std::string message;
    switch (logType) {
        case LogType::Error:
            message = DeviceText() + "\nError: " + logString + "\nstack trace: " + trace;
            break;
        case LogType::Exception:
            message = DeviceText() + "\nException: " + logString + "\nstack trace: " + trace;
            break;
        case LogType::Assert:
            message = "Assert: " + logString + "\nstack trace: " + trace;
            break;
        case LogType::Warning:
        case LogType::Log:
            break;
    }
    // Still empty for warnings and plain logs, which are not sent.
    if (!message.empty()) Network::instance().Log(message);
}

}  // namespace game::TalvikFW
