#pragma once
// Plays the game headless through eng::TestHost with the SDK replaced by a recording bridge (so
// tests decide when the SDK reports) and an optional data folder prepared beforehand.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "engine/bridge/JavaBridge.h"
#include "engine/bridge/RecordingBridge.h"
#include "engine/core/Log.h"
#include "engine/host/TestHost.h"
#include "engine/platform/Application.h"
#include "game/GameApp.h"
#include "game/state/RecordFile.h"
#include "tests/support/GameContentGaps.h"

namespace game {

class ShellGame : public ::testing::Test {
protected:
    // The host's teardown ends the game's run (singletons, quit and pause state): no reset list.
    void SetUp() override {
        eng::Log::SetConsoleEnabled(false);
        bridge_ = std::make_shared<eng::RecordingBridge>();
        eng::JavaBridge::SetCurrent(bridge_);
        std::random_device rd;
        dir_ = std::filesystem::temp_directory_path() /
               ("qq-shell-" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override {
        host_.reset();
        expectAtBoot_.clear();
        RecordFile::SetFaultHookForTests(nullptr);
        eng::JavaBridge::SetCurrent(nullptr);
        eng::Log::SetConsoleEnabled(true);
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    // Boots the game on the prepared data folder; its first frame is the start-up.
    eng::TestHost& Boot(const std::string& locale = "en-US", int frames = 0) {
        eng::TestHost::Setup s;
        s.dataDir = dir_.string();
        s.locale = locale;
        s.frames = frames;
        s.expectErrors = test_support::GameContentGaps();
        s.expectErrors.insert(s.expectErrors.end(), expectAtBoot_.begin(), expectAtBoot_.end());
        s.config = MakeAppConfig();
        host_.reset();  // one program on a data folder at a time
        host_ = std::make_unique<eng::TestHost>(s);
        EXPECT_TRUE(host_->ok());
        return *host_;
    }
    std::string File(const std::string& name) const { return (dir_ / name).string(); }
    // Log lines of saves of one file ("Log: <path>").
    int Saves(const std::string& name) const {
        int n = 0;
        for (const auto& l : host_->log()) n += l == "Log: " + File(name);
        return n;
    }
    bool SentEvent(const std::string& kind, const std::string& name, const std::string& value) const {
        for (const auto& c : bridge_->calls())
            if (c.method == "Event" && c.args.size() == 3 && c.args[0].String() == kind &&
                c.args[1].String() == name && c.args[2].String() == value)
                return true;
        return false;
    }
    int Calls(const std::string& method) const {
        int n = 0;
        for (const auto& c : bridge_->calls()) n += c.method == method;
        return n;
    }

    std::filesystem::path dir_;
    std::shared_ptr<eng::RecordingBridge> bridge_;
    std::unique_ptr<eng::TestHost> host_;
    // Errors the next Boot is expected to log (see eng::TestHost).
    std::vector<eng::TestHost::ExpectedError> expectAtBoot_;
};

}  // namespace game
