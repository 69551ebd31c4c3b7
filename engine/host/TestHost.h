#pragma once
// Boots the real program headless for scenario tests: a temporary data folder, a fixed frame step
// and wall clock, the same input steps as scripts, and access to the scene, dumps and screenshots.
//
// Errors fail the scenario. Every error the host's program logs (Log::Error, Assert, Exception;
// warnings do not count), from its start to its teardown, fails the running test at once unless the
// test said it expects it, so a content mistake (a missing child path, a missing sprite) fails CI
// instead of showing up as a dark screen:
//
//     eng::TestHost::Setup s;
//     s.expectErrors = {{"cannot be read"}};  // logged while booting
//     eng::TestHost host(s);
//     host.ExpectError("no such sprite");    // from here on
//     host.ExpectError("out of range", eng::TestHost::Times::AnyNumber);
//
// An expected error matches every error containing its text, as often as it comes. By default it
// must come at least once before the host ends, or the test fails (a stale expectation hides
// nothing); AnyNumber also lets it not come, for errors of a whole fixture. There is no switch to
// turn the check off: a test states the errors it provokes. Failures go to the reporter that
// tests/support installs (a gtest failure); without one, the message goes to stderr and the
// process aborts.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/host/App.h"

namespace eng {

class GameObject;

class TestHost {
public:
    enum class Times { AtLeastOnce, AnyNumber };
    struct ExpectedError {
        std::string text;
        Times times = Times::AtLeastOnce;
    };

    struct Setup {
        std::string dataDir;   // empty: a fresh temporary folder, removed afterwards
        std::string cacheDir;  // the disk cache's folder; empty: no disk cache
        double dt = 1.0 / 60.0;
        int64_t wallClock = 1767225600;  // 2026-01-01 00:00:00 UTC; advances with engine time
        std::string locale = "en-US";
        int width = 1080, height = 1920;
        float dpi = 420;
        std::string show;                         // a prefab instead of the boot function
        int frames = 0;                           // stop after N frames, as --frames (0: run until told)
        std::vector<ExpectedError> expectErrors;  // errors expected from the start on (see above)
        App::Config config;                       // the game's boot and component registration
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

    // Errors containing text are expected from now on (see above).
    void ExpectError(std::string text, Times times = Times::AtLeastOnce);
    // Where unexpected errors and missed expectations go (tests/support sets a gtest failure).
    using FailureReporter = std::function<void(const std::string& message)>;
    static void SetFailureReporter(FailureReporter reporter);

private:
    Setup setup_;
    std::string dataDir_;
    bool ownsDataDir_ = false;
    std::unique_ptr<App> app_;
    struct Expected {
        ExpectedError error;
        bool seen = false;
    };
    void CheckError(const std::string& message);
    void Fail(const std::string& message) const;

    std::vector<std::string> log_;
    std::mutex errorsLock_;  // errors may be logged on any thread
    std::vector<Expected> expected_;
    int logHook_ = 0;
    std::string error_;
    bool ok_ = false;
};

}  // namespace eng
