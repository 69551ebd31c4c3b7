#pragma once
// The app: its persistent data folder, version, identifier and platform, and quitting.
#include <functional>
#include <string>

namespace eng {

enum class RuntimePlatform { LinuxPlayer = 13, Android = 11, IPhonePlayer = 8 };
enum class NetworkReachability {
    NotReachable = 0,
    ReachableViaCarrierDataNetwork = 1,
    ReachableViaLocalAreaNetwork = 2
};

namespace Application {

// The persistent data folder, without a trailing separator; created on first use.
// Default: $XDG_DATA_HOME (or ~/.local/share) + "/" + identifier.
const std::string& persistentDataPath();
void SetPersistentDataPath(const std::string& path);

const std::string& version();
const std::string& identifier();
void SetVersion(const std::string& version);
void SetIdentifier(const std::string& identifier);
RuntimePlatform platform();
void SetPlatform(RuntimePlatform p);  // tests pretend to be a phone

NetworkReachability internetReachability();
void SetInternetReachability(NetworkReachability r);

// Asks the program to end after the current frame.
void Quit();
bool quitRequested();
void ResetQuit();

// The program is ending, whichever way: this Quit, the window closed, SIGTERM, the end of
// `--frames`, a script's `quit`, the host torn down. The program calls NotifyQuitting once, on the
// main thread, at the end of its last frame while the scene is still whole; handlers save there.
int AddQuitHandler(std::function<void()> handler);
void RemoveQuitHandler(int id);
void NotifyQuitting();

// The app going to the background (paused = true) or coming back (false): SDL's background and
// foreground events, and on the desktop the window being minimised or restored. Handlers run on
// the main thread, once per change of state.
int AddPauseHandler(std::function<void(bool paused)> handler);
void RemovePauseHandler(int id);
void NotifyPause(bool paused);  // from the input's event processing; a repeated state is dropped
bool isPaused();

// The run is over (the program's teardown): no quit asked, not paused (no handler is called), the
// network reachable again, so the next run in this process starts as a fresh program does.
// Handlers stay with whoever added them.
void ResetRun();

// The system's preferred locale as a BCP 47 tag ("en-US", "zh-Hans-CN"); overridable.
std::string systemLocale();
void SetSystemLocale(const std::string& tag);  // empty restores detection

}  // namespace Application
}  // namespace eng
