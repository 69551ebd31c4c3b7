#include "engine/host/App.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "engine/anim/RegisterAnim.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/TimeState.h"
#include "engine/host/SceneDump.h"
#include "engine/host/ScriptRunner.h"
#include "engine/input/EventSystem.h"
#include "engine/input/Input.h"
#include "engine/input/InputState.h"
#include "engine/net/HttpPump.h"
#include "engine/platform/Application.h"
#include "engine/platform/Screen.h"
#include "engine/platform/SystemInfo.h"
#include "engine/render/Renderer.h"
#include "engine/resources/DiskCache.h"
#include "engine/resources/Resources.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/InputField.h"
#include "engine/ui/UISystem.h"
#if defined(__EMSCRIPTEN__)
#include "engine/host/web/BrowserLoop.h"
#endif

namespace eng {

namespace {
// The GL driver's own name where the renderer draws with GL ("llvmpipe (LLVM 15.0.6, 256 bits)"),
// else the renderer's backend name.
std::string GraphicsDeviceName(Renderer* renderer) {
    if (!renderer) return "none";
    const std::string backend = renderer->backendName();
    if (backend.rfind("opengl", 0) == 0 && SDL_GL_GetCurrentContext()) {
        using GetString = const unsigned char* (*)(unsigned int);
        constexpr unsigned int kGlRenderer = 0x1F01;
        if (auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"))) {
            if (const unsigned char* name = get(kGlRenderer)) return reinterpret_cast<const char*>(name);
        }
    }
    return backend;
}

double EpochMsNow() {
    return std::chrono::duration<double, std::milli>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}
// Taken while the program's statics initialise: the nearest we get to the process start.
const double processStartMs = EpochMsNow();

bool HasDisplay() {
#if defined(__EMSCRIPTEN__)
    return true;  // the page's canvas
#endif
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (w && *w);
}
}  // namespace

double ProcessStartEpochMs() {
    if (const char* t0 = std::getenv("BENCH_T0")) {
        char* end = nullptr;
        double v = std::strtod(t0, &end);
        if (end != t0 && v > 0) return v;
    }
    return processStartMs;
}

App::App(Options options, Config config) : options_(std::move(options)), config_(std::move(config)) {}

App::~App() {
    Shutdown();
}

Scene& App::scene() {
    return *scene_;
}
UISystem* App::ui() const {
    return ui_.get();
}
Renderer* App::renderer() const {
    return renderer_.get();
}
bool App::running() const {
    return initialised_ && !quit_;
}

bool App::Init() {
    if (initialised_) return true;
    if (!options_.headless && !HasDisplay()) options_.headless = true;

    Application::SetIdentifier(config_.identifier);
    Application::SetVersion(config_.version);
    if (!options_.dataDir.empty()) Application::SetPersistentDataPath(options_.dataDir);
    if (!options_.locale.empty()) Application::SetSystemLocale(options_.locale);
    // Before anything reads or writes the data folder: a second copy on it ends untouched.
    std::string lockError;
    switch (dataLock_.Acquire(Application::persistentDataPath(), lockError)) {
        case FolderLock::Result::Held:
            break;
        case FolderLock::Result::Busy:
            Log::Error("App: another copy of the program is running on the data folder " +
                       Application::persistentDataPath() + "; this one ends without touching it");
            exitCode_ = kExitFolderInUse;
            return false;
        case FolderLock::Result::Failed:
            Log::Error("App: the data folder is not locked (" + lockError + "); the run goes on");
            break;
    }
    started_ = true;
    if (!options_.contentDir.empty()) Resources::SetRoot(options_.contentDir);
    // Pictures decoded or rasterised on an earlier run; the game runs the same without them.
    if (options_.diskCache)
        DiskCache::Instance().Open(options_.cacheDir.empty() ? DiskCache::DefaultFolder(config_.identifier)
                                                             : std::filesystem::path(options_.cacheDir));
    Screen::Set(options_.width, options_.height, options_.dpi);
    // The run's own clock and input, fresh: nothing an earlier run set or held reaches this one.
    time_ = std::make_unique<TimeState>();
    Time::SetFixedStep(options_.fixedDt);
    // The run's HTTP pump is made on its first request, in this app's slot.
    net::HttpPump::SetSlot(&httpPump_);

    RendererOptions ro;
    ro.width = options_.width;
    ro.height = options_.height;
    ro.headless = options_.headless;
    ro.title = config_.title;
    renderer_ = Renderer::Create(ro);
    SystemInfo::SetGraphicsDeviceName(GraphicsDeviceName(renderer_.get()));
    if (!renderer_) {
        Log::Error("App: no renderer; the run goes on without drawing");
    } else if (auto* window = static_cast<SDL_Window*>(renderer_->nativeWindow())) {
        int w = 0, h = 0;
        SDL_GetWindowSize(window, &w, &h);
        if (w > 0) screenPerWindow_ = static_cast<double>(options_.width) / w;
    }
    input_ = std::make_unique<InputState>();
    Input::SetScreenSize(options_.width, options_.height);
    AudioSystem::Init();  // without a device the game runs silent

    RegisterUIComponents();
    RegisterAnimComponents();
    RegisterAudioComponents();
    if (config_.registerComponents) config_.registerComponents();

    scene_ = std::make_unique<Scene>();
    scene_->MakeCurrent();
    events_ = std::make_unique<EventSystem>(*scene_);
    ui_ = std::make_unique<UISystem>(*scene_, events_.get(), renderer_.get());
    Tweens::Attach(*scene_);

    ScriptRunner::Env env;
    env.scene = scene_.get();
    env.ui = ui_.get();
    env.screenshot = [this](const std::string& p) { RequestScreenshot(p); };
    env.dumpScene = [this](const std::string& p) { RequestDump(p); };
    env.quit = [this] { Quit(0); };
    script_ = std::make_unique<ScriptRunner>(std::vector<ScriptStep>{}, env);
    if (!options_.script.empty()) {
        std::ifstream in(options_.script, std::ios::binary);
        if (!in) {
            Log::Error("App: cannot read the script '" + options_.script + "'");
            exitCode_ = 2;
            return false;
        }
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::string error;
        auto steps = ParseScript(text, error);
        if (!steps) {
            Log::Error("App: script '" + options_.script + "': " + error);
            exitCode_ = 2;
            return false;
        }
        script_->Append(std::move(*steps));
    }

    // Input first in every frame: the device's events, then the script's.
    textInputOn_ = SDL_IsTextInputActive();
    inputHook_ = scene_->AddPhaseHook(FramePhase::Input, [this] {
        // The platform's text input (and its IME) only while a field is being edited.
        if (const bool editing = InputField::Focused() != nullptr; editing != textInputOn_) {
            if (editing)
                SDL_StartTextInput();
            else
                SDL_StopTextInput();
            textInputOn_ = editing;
        }
        Input::BeginFrame();
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            if (!Input::ProcessEvent(e)) Quit(0);
            if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                OnWindowResized(e.window.data1, e.window.data2);
        }
        if (script_) {
            script_->Tick(Time::deltaTime());
            if (script_->failed()) Quit(3);
        }
    });
    initialised_ = true;

    if (!options_.show.empty()) {
        if (config_.prepareShow) config_.prepareShow(*this);
        GameObject* canvas = CreateRootCanvas("Canvas", 0);
        if (!Resources::Instantiate(options_.show, canvas)) {
            Log::Error("App: --show '" + options_.show + "' could not be loaded");
            exitCode_ = 2;
            return false;
        }
    } else if (config_.boot) {
        config_.boot(*this);
    }
    return true;
}

void App::OnWindowResized(int windowWidth, int windowHeight) {
    if (windowWidth <= 0 || windowHeight <= 0) return;
    float dpi = Screen::dpi();
#if defined(__EMSCRIPTEN__)
    // The page's device pixels per CSS pixel change with the browser's zoom and the display.
    if (const double ratio = web::DevicePixelRatio(); ratio > 0 && ratio != screenPerWindow_) {
        dpi = static_cast<float>(dpi * ratio / screenPerWindow_);
        screenPerWindow_ = ratio;
    }
#endif
    const int w = std::max(1, static_cast<int>(std::lround(windowWidth * screenPerWindow_)));
    const int h = std::max(1, static_cast<int>(std::lround(windowHeight * screenPerWindow_)));
    if (w == Screen::width() && h == Screen::height() && dpi == Screen::dpi()) return;
    Screen::Set(w, h, dpi);
    Input::SetScreenSize(w, h);
    if (renderer_) renderer_->Resize(w, h);
}

GameObject* App::CreateRootCanvas(const std::string& name, int sortingOrder) {
    GameObject* g = scene_->CreateObject(name);
    auto* canvas = g->AddComponent<Canvas>();
    canvas->sortingOrder = sortingOrder;
    auto* scaler = g->AddComponent<CanvasScaler>();
    scaler->referenceResolution = {1080, 1920};
    // Narrow phones scale by width, wider screens by height.
    float r = static_cast<float>(options_.width) / static_cast<float>(options_.height);
    scaler->matchWidthOrHeight = r >= 0.59f ? 1.f : 0.f;
    return g;
}

void App::RunSteps(const std::string& scriptText) {
    std::string error;
    auto steps = ParseScript(scriptText, error);
    if (!steps) {
        Log::Error("App: " + error);
        return;
    }
    script_->Append(std::move(*steps));
}

void App::Frame() {
    if (!initialised_) return;
    if (renderer_) renderer_->BeginFrame(Color::Black());
    // HTTP transfers move on before the routines that wait on them run.
    net::HttpPump::PollIfStarted();
    scene_->Frame();
    FinishFrame();
    ++frames_;
    if (options_.frames > 0 && frames_ >= options_.frames) quit_ = true;
    if (Application::quitRequested()) quit_ = true;
    if (quit_) EndRun();
}

// The one end of every run, however it was asked for.
void App::EndRun() {
    if (ended_) return;
    ended_ = true;
    Application::NotifyQuitting();
}

void App::FinishFrame() {
    bool last =
        quit_ || Application::quitRequested() || (options_.frames > 0 && frames_ + 1 >= options_.frames);
    if (last && !options_.screenshot.empty()) pendingShots_.push_back(options_.screenshot);
    for (auto& p : pendingShots_)
        if (!WriteScreenshot(p) && exitCode_ == 0) exitCode_ = 1;
    pendingShots_.clear();
    for (auto& p : pendingDumps_) {
        std::ofstream out(p, std::ios::binary);
        out << DumpSceneJson();
        if (!out) {
            Log::Error("App: cannot write the scene dump '" + p + "'");
            if (exitCode_ == 0) exitCode_ = 1;
        }
    }
    pendingDumps_.clear();
    if (renderer_) renderer_->Present();
    double now = Time::realtimeSinceStartup() * 1000.0;
    if (firstFrameMs_ < 0) firstFrameMs_ = EpochMsNow() - ProcessStartEpochMs();
    if (lastPresent_ >= 0 && frames_ >= 60) frameTimes_.push_back(now - lastPresent_);
    lastPresent_ = now;
}

void App::RequestScreenshot(const std::string& path) {
    pendingShots_.push_back(path);
}

void App::RequestDump(const std::string& path) {
    pendingDumps_.push_back(path);
}

bool App::WriteScreenshot(const std::string& path) {
    if (!renderer_) {
        Log::Error("App: no renderer to take the screenshot '" + path + "'");
        return false;
    }
    CapturedFrame f;
    if (!renderer_->Capture(f)) return false;
    return WritePng(f, path);
}

std::string App::DumpSceneJson() const {
    return scene_ ? SceneDumpJson(*scene_, ui_.get()) : "[]";
}

void App::Quit(int code) {
    if (code != 0 && exitCode_ == 0) exitCode_ = code;
    quit_ = true;
}

void App::PrintStats() const {
    std::vector<double> t = frameTimes_;
    double median = 0, mean = 0;
    if (!t.empty()) {
        std::sort(t.begin(), t.end());
        median = t[t.size() / 2];
        for (double v : t) mean += v;
        mean /= static_cast<double>(t.size());
    }
    std::printf("first_frame_ms %.1f\nframe_ms_median %.2f\nframe_ms_mean %.2f\n", firstFrameMs_, median,
                mean);
    std::fflush(stdout);
}

int App::Run() {
#if defined(__EMSCRIPTEN__)
    return web::RunBrowserLoop(*this);
#endif
    if (!Init()) return exitCode_ ? exitCode_ : 1;
    // In a window, hold the frame rate the game asks for (or --max-fps) instead of spinning the CPU;
    // headless runs and --max-fps 0 go as fast as they can (tests, benchmarks).
    const bool paced = !options_.headless && options_.maxFps != 0;
    while (!quit_) {
        double start = Time::realtimeSinceStartup();
        Frame();
        if (paced) {
            const int fps = options_.maxFps > 0 ? options_.maxFps : Screen::targetFrameRate();
            double budget = 1.0 / std::max(1, fps);
            double left = budget - (Time::realtimeSinceStartup() - start);
            if (left > 0.001) SDL_Delay(static_cast<Uint32>(left * 1000));
        }
    }
    if (!options_.dumpScene.empty()) {
        std::ofstream out(options_.dumpScene, std::ios::binary);
        out << DumpSceneJson();
        if (!out) {
            Log::Error("App: cannot write the scene dump '" + options_.dumpScene + "'");
            if (exitCode_ == 0) exitCode_ = 1;
        }
    }
    if (script_ && script_->failed() && exitCode_ == 0) exitCode_ = 3;
    if (options_.stats) PrintStats();
    Shutdown();
    return exitCode_;
}

// The program's one teardown, in order: each step ends only what no later step reaches. Also after
// a failed Init (from the data folder on).
void App::Shutdown() {
    if (!started_) return;
    started_ = false;
    // The run's end, however it came (the test host tears down mid-run): the quit handlers save
    // while the scene is whole.
    if (initialised_) EndRun();
    initialised_ = false;
    // No more input: the device's and the script's.
    if (scene_) scene_->RemovePhaseHook(inputHook_);
    script_.reset();
    // The scene's objects; their OnDestroy still reaches the scene, its tweens, the event and UI
    // systems, Input and Time.
    if (scene_) scene_->Clear();
    // The systems that walk the objects, then the scene with its services (the tweens): no scene
    // is current any more. With the objects gone nothing reads the run's input.
    ui_.reset();
    events_.reset();
    scene_.reset();
    input_.reset();
    // The game's per-run state; the objects it pointed into are gone, nothing calls it any more.
    if (config_.teardown) config_.teardown();
    // HTTP: every transfer still out is cancelled, here and not at the process's exit, after the
    // libraries it uses may have cleaned up.
    httpPump_.reset();
    net::HttpPump::SetSlot(nullptr);
    // Caches, audio and the window.
    Resources::Clear();
    DiskCache::Instance().Close();  // after the entries still queued are written
    AudioClip::ClearCache();
    AudioSystem::Shutdown();
    renderer_.reset();
    // The run's flags and what it changed of the device, and, last, its clock (the game's teardown
    // may still read the time).
    Application::ResetRun();
    Screen::SetTargetFrameRate(-1);
    time_.reset();
    dataLock_.Release();
}

}  // namespace eng
