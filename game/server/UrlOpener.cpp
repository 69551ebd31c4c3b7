#include "game/server/UrlOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>

#include "engine/core/Log.h"

extern char** environ;

namespace game {

namespace {

std::mutex& LauncherLock() {
    static std::mutex m;
    return m;
}

UrlOpener::Launcher& TestLauncher() {
    static UrlOpener::Launcher l;
    return l;
}

bool Spawn(const std::vector<std::string>& argv) {
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ);
    if (rc != 0) {
        eng::Log::Warning("UrlOpener: " + argv[0] + " could not be started: " + std::strerror(rc));
        return false;
    }
    // Reaped aside, so the frame never waits for the opener.
    std::thread([pid] {
        int status = 0;
        waitpid(pid, &status, 0);
    }).detach();
    return true;
}

}  // namespace

void UrlOpener::SetLauncherForTests(Launcher launcher) {
    std::lock_guard lock(LauncherLock());
    TestLauncher() = std::move(launcher);
}

bool UrlOpener::Open(const std::string& url) {
#if defined(__APPLE__)
    std::vector<std::string> argv{"open", url};
#else
    std::vector<std::string> argv{"xdg-open", url};
#endif
    {
        std::lock_guard lock(LauncherLock());
        if (TestLauncher()) return TestLauncher()(argv);
    }
#if !defined(__APPLE__)
    const char* video = std::getenv("SDL_VIDEODRIVER");
    bool offscreen = video && (std::strcmp(video, "offscreen") == 0 || std::strcmp(video, "dummy") == 0);
    if (offscreen || (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))) {
        eng::Log::Info("UrlOpener: no desktop to open " + url + " on");
        return false;
    }
#endif
    return Spawn(argv);
}

}  // namespace game
