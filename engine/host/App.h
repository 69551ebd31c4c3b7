#pragma once
// The program around the game: window or offscreen renderer, scene, input, UI, audio, the frame
// loop, input scripts, screenshots, scene dumps and frame statistics. The game hands in its boot
// function; `--show PREFAB` shows one prefab instead.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/host/Options.h"
#include "engine/platform/FolderLock.h"

namespace eng {

class Scene;
class UISystem;
class EventSystem;
class Renderer;
class ScriptRunner;
class GameObject;
class InputState;
class TimeState;
namespace net {
class HttpPump;
}

class App {
public:
    struct Config {
        std::string title = "Game";
        std::string identifier = "com.example.game";
        std::string version = "1.0.0";
        // Builds the game's scene once the engine is up.
        std::function<void(App&)> boot;
        // Registers the game's component types (before any prefab loads).
        std::function<void()> registerComponents;
        // Instead of boot under --show: readies what screens read (the language, say) before the
        // prefab is built.
        std::function<void(App&)> prepareShow;
        // Ends what the boot started (the game's per-run state), in Shutdown once the scene and
        // its services are gone and before the caches and the window go.
        std::function<void()> teardown;
    };

    App(Options options, Config config);
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    // The whole run; the process exit code.
    int Run();
    // The exit code when another copy of the program holds the data folder.
    static constexpr int kExitFolderInUse = 4;

    // The parts, for the test host: Init once, then Frame as often as wanted, then Shutdown.
    bool Init();
    void Frame();
    // The one teardown, in order (see App.cpp); the destructor runs it too. Afterwards no scene is
    // current, no event or UI system is, the run's input and clock are gone, no quit is asked.
    void Shutdown();
    bool running() const;

    Scene& scene();
    UISystem* ui() const;
    Renderer* renderer() const;
    const Options& options() const { return options_; }
    ScriptRunner* script() const { return script_.get(); }
    // Runs these steps from the next frame on (after any already queued).
    void RunSteps(const std::string& scriptText);
    int exitCode() const { return exitCode_; }

    // A root canvas at the design resolution, as screens are shown in (created on first use).
    GameObject* CreateRootCanvas(const std::string& name, int sortingOrder);
    // Written at the end of the current frame (or of the next one, between frames), before Present.
    void RequestScreenshot(const std::string& path);
    void RequestDump(const std::string& path);
    std::string DumpSceneJson() const;
    bool WriteScreenshot(const std::string& path);
    void Quit(int code = 0);

private:
    void FinishFrame();
    void EndRun();
    // A window of the given size (window units) is a screen of the same pixel density as at start.
    void OnWindowResized(int windowWidth, int windowHeight);
    void PrintStats() const;

    Options options_;
    Config config_;
    FolderLock dataLock_;  // held from Init to the end of Shutdown
    // The run's own clock and input (Time::, Input:: read them), made in Init, ended in Shutdown.
    std::unique_ptr<TimeState> time_;
    std::unique_ptr<InputState> input_;
    std::unique_ptr<Scene> scene_;
    std::unique_ptr<Renderer> renderer_;
    std::unique_ptr<EventSystem> events_;
    std::unique_ptr<UISystem> ui_;
    std::unique_ptr<ScriptRunner> script_;
    std::unique_ptr<net::HttpPump> httpPump_;  // made on the run's first request
    std::vector<std::string> pendingShots_, pendingDumps_;
    std::vector<double> frameTimes_;
    double lastPresent_ = -1;
    double firstFrameMs_ = -1;
    int frames_ = 0;
    int exitCode_ = 0;
    bool quit_ = false;
    bool ended_ = false;    // the quit handlers ran
    bool started_ = false;  // Init got past the data folder: Shutdown has something to end
    bool initialised_ = false;
    bool textInputOn_ = false;
    int inputHook_ = 0;
    double screenPerWindow_ = 1;  // screen pixels per window unit, from the window at start
};

// Milliseconds since the epoch when the process started (BENCH_T0 when set).
double ProcessStartEpochMs();

}  // namespace eng
