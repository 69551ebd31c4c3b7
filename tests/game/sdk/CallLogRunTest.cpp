// Two whole runs of the game on the desktop gate: the gate's call log holds what the controller's
// creation and start-up send to the SDK, in order; a later launch answers the init report with the
// app-open advert.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "engine/bridge/JavaBridge.h"
#include "engine/core/Log.h"
#include "engine/host/TestHost.h"
#include "engine/platform/Application.h"
#include "game/GameApp.h"
#include "tests/support/GameContentGaps.h"

namespace game {
namespace {

namespace fs = std::filesystem;

class CallLogRun : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device rd;
        dir_ = fs::temp_directory_path() / ("qq-calllog-" + std::to_string(rd()) + std::to_string(rd()));
        fs::create_directories(dir_);
        eng::Log::SetConsoleEnabled(false);
    }
    void TearDown() override {
        eng::Log::SetConsoleEnabled(true);
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    // One launch of the game that runs the script, then ends.
    std::vector<std::string> Launch(const std::string& script) {
        // Each launch is a fresh program: the last one's teardown ended its gate and its state.
        {
            eng::TestHost::Setup s;
            s.dataDir = dir_.string();
            s.config = MakeAppConfig();
            s.expectErrors = test_support::GameContentGaps();
            eng::TestHost host(s);
            EXPECT_TRUE(host.ok());
            EXPECT_TRUE(host.Run(script)) << host.error();
        }
        std::vector<std::string> lines;
        std::ifstream in(dir_ / "sdk-calls.jsonl");
        for (std::string l; std::getline(in, l);) lines.push_back(l);
        return lines;
    }
    fs::path dir_;
};

TEST_F(CallLogRun, FirstAndLaterLaunchesSendTheStartUpCallsInOrder) {
    const std::vector<std::string> first = {
        R"({"method": "GetInitState", "args": ["com.talvik.sdk.TalvikGate$TalvikGateListener"]})",
        R"({"method": "Event", "args": ["LEVEL", "0", "ENTER"]})",
        R"({"method": "Event", "args": ["LEVEL", "0", "PASS"]})",
        R"({"method": "Event", "args": ["CUSTOM", "Enter-01-56", "1.0.0"]})",
        R"({"method": "Event", "args": ["LEVEL", "1", "ENTER"]})",
        R"({"method": "Event", "args": ["CUSTOM", "AutoLanguage", "EN"]})",
        R"({"method": "Event", "args": ["CUSTOM", "OpenGame", "1.0.0"]})",
        R"({"method": "CreateBanner", "args": [320, 50, false, 10, 0]})",  // the HUD's first frame
    };
    EXPECT_EQ(Launch("wait 3"), first) << "the first launch saves the record when the SDK reports, no advert";

    const std::vector<std::string> later = {
        R"({"method": "GetInitState", "args": ["com.talvik.sdk.TalvikGate$TalvikGateListener"]})",
        R"({"method": "Event", "args": ["CUSTOM", "ShowOpenad", "1"]})",
        R"({"method": "ShowOpenAd", "args": []})",
    };
    EXPECT_EQ(Launch("wait 3"), later)
        << "a returning player stays home; the report shows the app-open advert";
}

}  // namespace
}  // namespace game
