#include "engine/host/TestHost.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/host/ScriptRunner.h"

namespace eng {

namespace fs = std::filesystem;

namespace {
std::mutex& ReporterLock() {
    static std::mutex m;
    return m;
}
TestHost::FailureReporter& Reporter() {
    static TestHost::FailureReporter r;
    return r;
}
bool IsError(LogType t) {
    return t == LogType::Error || t == LogType::Assert || t == LogType::Exception;
}
}  // namespace

void TestHost::SetFailureReporter(FailureReporter reporter) {
    std::lock_guard<std::mutex> lock(ReporterLock());
    Reporter() = std::move(reporter);
}

void TestHost::Fail(const std::string& message) const {
    FailureReporter reporter;
    {
        std::lock_guard<std::mutex> lock(ReporterLock());
        reporter = Reporter();
    }
    if (reporter) {
        reporter(message);
        return;
    }
    std::fprintf(stderr, "TestHost: %s\n", message.c_str());
    std::abort();
}

void TestHost::ExpectError(std::string text, Times times) {
    std::lock_guard<std::mutex> lock(errorsLock_);
    expected_.push_back({{std::move(text), times}, false});
}

void TestHost::CheckError(const std::string& message) {
    {
        std::lock_guard<std::mutex> lock(errorsLock_);
        bool matched = false;
        for (Expected& e : expected_)
            if (message.find(e.error.text) != std::string::npos) matched = e.seen = true;
        if (matched) return;
    }
    Fail("an error the test does not expect was logged: " + message);
}

TestHost::TestHost(Setup setup) : setup_(std::move(setup)) {
    dataDir_ = setup_.dataDir;
    if (dataDir_.empty()) {
        std::random_device rd;
        fs::path dir = fs::temp_directory_path() / ("qq-test-" + std::to_string(rd()) + std::to_string(rd()));
        std::error_code ec;
        fs::create_directories(dir, ec);
        dataDir_ = dir.string();
        ownsDataDir_ = true;
    }
    for (const ExpectedError& e : setup_.expectErrors) expected_.push_back({e, false});
    logHook_ = Log::AddHook([this](const std::string& m, const std::string&, LogType t) {
        {
            std::lock_guard<std::mutex> lock(errorsLock_);
            log_.push_back(std::string(LogTypeName(t)) + ": " + m);
        }
        if (IsError(t)) CheckError(m);
    });
    Options o;
    o.dataDir = dataDir_;
    o.cacheDir = setup_.cacheDir;
    o.diskCache = !setup_.cacheDir.empty();
    o.locale = setup_.locale;
    o.headless = true;
    o.fixedDt = setup_.dt;
    o.width = setup_.width;
    o.height = setup_.height;
    o.dpi = setup_.dpi;
    o.show = setup_.show;
    o.frames = setup_.frames;
    app_ = std::make_unique<App>(o, setup_.config);
    ok_ = app_->Init();
    // The wall clock moves with engine time, so timers measured in dates behave. It is the run's
    // clock's, and goes with it.
    int64_t base = setup_.wallClock;
    Time::SetWallClock([base] { return base + static_cast<int64_t>(Time::time()); });
}

TestHost::~TestHost() {
    app_.reset();
    Time::SetWallClock(nullptr);  // a start that ended before its clock set the process's
    Log::RemoveHook(logHook_);
    for (const Expected& e : expected_)
        if (!e.seen && e.error.times == Times::AtLeastOnce)
            Fail("an error the test expects was never logged: " + e.error.text);
    if (ownsDataDir_) {
        std::error_code ec;
        fs::remove_all(dataDir_, ec);
    }
}

Scene& TestHost::scene() {
    return app_->scene();
}

void TestHost::Frames(int n) {
    for (int i = 0; i < n && app_->running(); ++i) app_->Frame();
}

void TestHost::Wait(double seconds) {
    double end = Time::time() + seconds - 1e-9;
    while (Time::time() < end && app_->running()) app_->Frame();
}

bool TestHost::Run(const std::string& steps) {
    error_.clear();
    app_->RunSteps(steps);
    ScriptRunner* s = app_->script();
    for (int guard = 0; s && !s->finished() && app_->running() && guard < 1000000; ++guard) app_->Frame();
    if (s && s->failed()) {
        error_ = s->error();
        return false;
    }
    return true;
}

GameObject* TestHost::Find(const std::string& pathSuffix, bool activeOnly) const {
    return app_->scene().FindByPathSuffix(pathSuffix, activeOnly);
}

std::string TestHost::DumpScene() const {
    return app_->DumpSceneJson();
}

bool TestHost::Screenshot(const std::string& path) {
    std::error_code ec;
    fs::remove(path, ec);
    app_->RequestScreenshot(path);
    Frames(1);
    return fs::exists(path);
}

bool TestHost::LogContains(const std::string& text) const {
    for (auto& l : log_)
        if (l.find(text) != std::string::npos) return true;
    return false;
}

}  // namespace eng
