#include "engine/platform/Application.h"

#include <SDL.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/LocaleTag.h"

namespace eng::Application {

namespace {

struct State {
    std::mutex mutex;
    std::string dataPath;  // empty: not resolved yet
    bool dataPathExplicit = false;
    bool dataPathCreated = false;
    std::string version = "1.0.0";
    std::string identifier = "com.quirkquest.and";
    std::string localeOverride;
};

State& S() {
    static State s;
    return s;
}

std::atomic<RuntimePlatform> platformValue{RuntimePlatform::LinuxPlayer};
std::atomic<NetworkReachability> reachability{NetworkReachability::ReachableViaLocalAreaNetwork};
std::atomic<bool> quitFlag{false};

std::string Env(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

std::string StripTrailingSeparators(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

// The XDG base directory rules: a relative XDG_DATA_HOME is to be ignored.
std::string DefaultDataRoot() {
    std::string xdg = Env("XDG_DATA_HOME");
    if (!xdg.empty() && xdg.front() == '/') return StripTrailingSeparators(xdg);
    std::string home = Env("HOME");
    if (!home.empty()) return StripTrailingSeparators(home) + "/.local/share";
    Log::Warning("Application: neither XDG_DATA_HOME nor HOME is set; data goes under the working folder");
    return ".";
}

std::string DetectLocale() {
    if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
        std::string tag;
        for (SDL_Locale* l = locales; l->language && tag.empty(); ++l)
            tag = LocaleTag::FromParts(l->language, l->country ? l->country : "");
        SDL_free(locales);
        if (!tag.empty()) return tag;
    }
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        std::string v = Env(name);
        if (v.empty()) continue;
        std::string tag = LocaleTag::FromPosix(v);
        if (!tag.empty()) return tag;
    }
    return "en-US";
}

}  // namespace

const std::string& persistentDataPath() {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    if (s.dataPath.empty()) s.dataPath = DefaultDataRoot() + "/" + s.identifier;
    if (!s.dataPathCreated) {
        // Marked even on failure: one log line, not one per Prefs access.
        s.dataPathCreated = true;
        std::error_code ec;
        std::filesystem::create_directories(s.dataPath, ec);
        if (ec || !std::filesystem::is_directory(s.dataPath, ec))
            Log::Error("Application: cannot create the data folder '" + s.dataPath +
                       "': " + (ec ? ec.message() : std::string("not a directory")));
    }
    return s.dataPath;
}

void SetPersistentDataPath(const std::string& path) {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    s.dataPathExplicit = !path.empty();
    s.dataPath = s.dataPathExplicit ? StripTrailingSeparators(path) : std::string();
    s.dataPathCreated = false;
}

const std::string& version() {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    return s.version;
}

const std::string& identifier() {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    return s.identifier;
}

void SetVersion(const std::string& v) {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    s.version = v;
}

void SetIdentifier(const std::string& id) {
    if (id.empty() || id.find('/') != std::string::npos || id == "." || id == "..") {
        Log::Error("Application::SetIdentifier: '" + id + "' cannot name a data folder; kept the old one");
        return;
    }
    auto& s = S();
    std::lock_guard lock(s.mutex);
    s.identifier = id;
    // The default data folder follows the identifier.
    if (!s.dataPathExplicit) {
        s.dataPath.clear();
        s.dataPathCreated = false;
    }
}

RuntimePlatform platform() {
    return platformValue.load();
}
void SetPlatform(RuntimePlatform p) {
    platformValue = p;
}

NetworkReachability internetReachability() {
    return reachability.load();
}
void SetInternetReachability(NetworkReachability r) {
    reachability = r;
}

void Quit() {
    quitFlag = true;
}
bool quitRequested() {
    return quitFlag.load();
}
void ResetQuit() {
    quitFlag = false;
}

namespace {
struct QuitHandlers {
    std::mutex mutex;
    std::vector<std::pair<int, std::function<void()>>> handlers;
    int nextId = 1;
};
QuitHandlers& Q() {
    static QuitHandlers q;
    return q;
}
}  // namespace

int AddQuitHandler(std::function<void()> handler) {
    if (!handler) return 0;
    auto& q = Q();
    std::lock_guard lock(q.mutex);
    q.handlers.emplace_back(q.nextId, std::move(handler));
    return q.nextId++;
}

void RemoveQuitHandler(int id) {
    auto& q = Q();
    std::lock_guard lock(q.mutex);
    std::erase_if(q.handlers, [id](const auto& h) { return h.first == id; });
}

void NotifyQuitting() {
    std::vector<std::pair<int, std::function<void()>>> snapshot;
    {
        std::lock_guard lock(Q().mutex);
        snapshot = Q().handlers;
    }
    for (auto& h : snapshot) h.second();
}

namespace {
struct PauseHandlers {
    std::mutex mutex;
    std::vector<std::pair<int, std::function<void(bool)>>> handlers;
    int nextId = 1;
    bool paused = false;
};
PauseHandlers& P() {
    static PauseHandlers p;
    return p;
}
}  // namespace

int AddPauseHandler(std::function<void(bool paused)> handler) {
    if (!handler) return 0;
    auto& p = P();
    std::lock_guard lock(p.mutex);
    p.handlers.emplace_back(p.nextId, std::move(handler));
    return p.nextId++;
}

void RemovePauseHandler(int id) {
    auto& p = P();
    std::lock_guard lock(p.mutex);
    std::erase_if(p.handlers, [id](const auto& h) { return h.first == id; });
}

void NotifyPause(bool paused) {
    auto& p = P();
    std::vector<std::pair<int, std::function<void(bool)>>> snapshot;
    {
        std::lock_guard lock(p.mutex);
        if (p.paused == paused) return;
        p.paused = paused;
        snapshot = p.handlers;
    }
    // Outside the lock, so a handler may add or remove handlers.
    for (auto& h : snapshot) h.second(paused);
}

bool isPaused() {
    auto& p = P();
    std::lock_guard lock(p.mutex);
    return p.paused;
}

void ResetRun() {
    quitFlag = false;
    reachability = NetworkReachability::ReachableViaLocalAreaNetwork;
    auto& p = P();
    std::lock_guard lock(p.mutex);
    p.paused = false;
}

std::string systemLocale() {
    {
        auto& s = S();
        std::lock_guard lock(s.mutex);
        if (!s.localeOverride.empty()) return s.localeOverride;
    }
    return DetectLocale();
}

void SetSystemLocale(const std::string& tag) {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    s.localeOverride = tag;
}

}  // namespace eng::Application
