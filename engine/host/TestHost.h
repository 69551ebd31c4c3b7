#pragma once
// Boots the real program headless for scenario tests: a temporary data folder, a fixed frame step
// and wall clock, the same input steps as scripts, and access to the scene, dumps and screenshots.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/host/App.h"

namespace eng {

class GameObject;

class TestHost {
public:
    struct Setup {
        std::string dataDir;  // empty: a fresh temporary folder, removed afterwards
        double dt = 1.0 / 60.0;
        int64_t wallClock = 1767225600;  // 2026-01-01 00:00:00 UTC; advances with engine time
        std::string locale = "en-US";
        int width = 1080, height = 1920;
        float dpi = 420;
        std::string show;    // a prefab instead of the boot function
        int frames = 0;      // stop after N frames, as --frames (0: run until told)
        App::Config config;  // the game's boot and component registration
    };

    explicit TestHost(Setup setup);
    ~TestHost();
    TestHost(const TestHost&) = delete;
    TestHost& operator=(const TestHost&) = delete;

    bool ok() const { return ok_; }
    App& app() { return *app_; }
    Scene& scene();
    const std::string& dataDir() const { return dataDir_; }

    void Frames(int n);
    void Wait(double seconds);
    // Runs script steps (the input-script language) to their end; false, with error(), if one failed.
    bool Run(const std::string& steps);
    const std::string& error() const { return error_; }

    GameObject* Find(const std::string& pathSuffix, bool activeOnly = true) const;
    std::string DumpScene() const;
    bool Screenshot(const std::string& path);

    // Every log message since start, as "Type: message".
    const std::vector<std::string>& log() const { return log_; }
    bool LogContains(const std::string& text) const;

private:
    Setup setup_;
    std::string dataDir_;
    bool ownsDataDir_ = false;
    std::unique_ptr<App> app_;
    std::vector<std::string> log_;
    int logHook_ = 0;
    std::string error_;
    bool ok_ = false;
};

}  // namespace eng
