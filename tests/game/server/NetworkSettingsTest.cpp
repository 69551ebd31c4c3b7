// The server settings file: what configures the client, what leaves the game offline, and the key
// kept out of the log.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <random>

#include "engine/core/Log.h"
#include "game/server/Network.h"
#include "game/server/ServerSettings.h"

namespace game::TalvikFW {
namespace {

constexpr const char* kGood =
    R"({"key": "tq7m.2k9-x4b!p0z_w8s3", "timeOffset": 2048, "loginCheck": "abcdefghi",
  "urls": {"main": "http://h:1/account/", "online": "http://h:1/api/", "order": "http://h:1/order/",
           "server": "http://h:1/game/s1/", "static": "http://h:1/static/", "chatroom": ""},
  "server": {"listen": "anything"}, "extra": 1})";

class ServerSettingsFile : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device rd;
        dir_ = std::filesystem::temp_directory_path() / ("qq-settings-" + std::to_string(rd()));
        std::filesystem::create_directories(dir_);
        eng::Log::SetConsoleEnabled(false);
        hook_ = eng::Log::AddHook([this](const std::string& m, const std::string&, eng::LogType t) {
            lines_.push_back(m);
            if (t == eng::LogType::Error) ++errors_;
        });
    }
    void TearDown() override {
        eng::Log::RemoveHook(hook_);
        eng::Log::SetConsoleEnabled(true);
        ServerSettings::Clear();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    std::string Write(const std::string& text) {
        const std::string path = (dir_ / "server.json").string();
        std::ofstream(path) << text;
        return path;
    }
    std::filesystem::path dir_;
    int hook_ = 0;
    int errors_ = 0;
    std::vector<std::string> lines_;
};

TEST_F(ServerSettingsFile, AGoodFileConfiguresEveryUrlAndKeepsTheKeyOutOfTheLog) {
    ASSERT_TRUE(ServerSettings::Load(Write(kGood), true));
    EXPECT_TRUE(Config::configured);
    EXPECT_EQ(Config::Key, "tq7m.2k9-x4b!p0z_w8s3");
    EXPECT_EQ(Config::timeOffset, 2048);
    EXPECT_EQ(Config::loginCheck, "abcdefghi");
    EXPECT_EQ(Config::getdate, "http://h:1/api/api/date.php?");
    EXPECT_EQ(Config::regurl, "http://h:1/account/user.html?act=reg");
    EXPECT_EQ(Config::serlisturl, "http://h:1/account/servers.html?act=serlist2");
    EXPECT_EQ(Config::addorder, "http://h:1/order/order.html?act=add");
    EXPECT_EQ(Config::card_use, "http://h:1/api/api/ddl_card.php?act=use3");
    EXPECT_EQ(Config::gonggao, "http://h:1/api/api/mail.php?act=gonggao");
    EXPECT_EQ(Config::serverUrl, "http://h:1/game/s1/");
    EXPECT_EQ(errors_, 0);
    ASSERT_FALSE(lines_.empty());
    for (const auto& l : lines_) EXPECT_EQ(l.find("tq7m"), std::string::npos) << l;
}

TEST_F(ServerSettingsFile, BadFilesLeaveTheGameOfflineTable) {
    const std::string good = kGood;
    auto with = [&](const std::string& from, const std::string& to) {
        std::string s = good;
        s.replace(s.find(from), from.size(), to);
        return s;
    };
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"not JSON", "{key:"},
        {"not an object", "[1]"},
        {"no key", with(R"("key": "tq7m.2k9-x4b!p0z_w8s3",)", "")},
        {"offset not a whole number", with("2048", "\"2048\"")},
        {"no login check", with(R"("loginCheck": "abcdefghi",)", "")},
        {"a relative URL", with("http://h:1/account/", "account/")},
        {"a URL without the closing slash", with("http://h:1/api/", "http://h:1/api")},
        {"a game-server URL without s1", with("http://h:1/game/s1/", "http://h:1/game/")},
    };
    for (const auto& [what, text] : cases) {
        errors_ = 0;
        lines_.clear();
        EXPECT_FALSE(ServerSettings::Load(Write(text), false)) << what;
        EXPECT_FALSE(Config::configured) << what;
        EXPECT_TRUE(Config::Key.empty()) << what;
        EXPECT_EQ(errors_, 1) << what;
        for (const auto& l : lines_) EXPECT_EQ(l.find("tq7m"), std::string::npos) << what << ": " << l;
    }
}

TEST_F(ServerSettingsFile, AMissingFileIsAnErrorOnlyWhenAskedFor) {
    const std::string missing = (dir_ / "none.json").string();
    EXPECT_FALSE(ServerSettings::Load(missing, false));
    EXPECT_EQ(errors_, 0);
    EXPECT_FALSE(ServerSettings::Load(missing, true));
    EXPECT_EQ(errors_, 1);
    EXPECT_FALSE(Config::configured);
}

TEST_F(ServerSettingsFile, TheSwitchIsTakenOutOfTheArguments) {
    std::vector<std::string> args{"--headless", "--server-config", "a.json", "--frames", "3"};
    std::string error;
    ASSERT_TRUE(ServerSettings::TakeSwitch(args, error));
    EXPECT_EQ(args, (std::vector<std::string>{"--headless", "--frames", "3"}));
    std::vector<std::string> bare{"--server-config"};
    EXPECT_FALSE(ServerSettings::TakeSwitch(bare, error));
    EXPECT_EQ(error, "--server-config needs a value");
    // The switch is the process's: leave none behind for the games booted after this test.
    std::vector<std::string> none{"--server-config", ""};
    EXPECT_TRUE(ServerSettings::TakeSwitch(none, error));
}

// The file at the settings path (in the data folder or given to the switch) may be anything: a
// FIFO or a link to an endless device neither blocks the start nor is read without bound.
TEST_F(ServerSettingsFile, ASettingsPathThatIsNoSmallRegularFileLeavesTheGameOffline) {
    struct Case {
        const char* what;
        std::function<void(const std::string&)> make;
        const char* error;
    };
    const std::vector<Case> cases = {
        {"a FIFO", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
         "not a regular file"},
        {"a link to /dev/zero", [](const std::string& p) { std::filesystem::create_symlink("/dev/zero", p); },
         "not a regular file"},
        {"a huge file",
         [](const std::string& p) {
             std::ofstream(p) << kGood << std::string(ServerSettings::kMaxBytes, ' ');
         },
         "larger than"},
    };
    for (const auto& c : cases) {
        const std::string path = (dir_ / "server.json").string();
        c.make(path);
        lines_.clear();
        errors_ = 0;
        EXPECT_FALSE(ServerSettings::Load(path, false)) << c.what;
        EXPECT_FALSE(Config::configured) << c.what;
        EXPECT_EQ(errors_, 1) << c.what;
        bool named = false;
        for (const auto& l : lines_) named = named || l.find(c.error) != std::string::npos;
        EXPECT_TRUE(named) << c.what;
        std::filesystem::remove(path);
    }
}

}  // namespace
}  // namespace game::TalvikFW
