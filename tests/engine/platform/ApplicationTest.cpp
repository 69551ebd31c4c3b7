#include "engine/platform/Application.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/Prefs.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Vibration.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {

// A fresh folder per test, and the Application and Prefs state put back afterwards.
class PlatformTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("hf-platform-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        if (const char* x = std::getenv("XDG_DATA_HOME")) oldXdg = x;
        if (const char* h = std::getenv("HOME")) oldHome = h;
        hook = Log::AddHook([this](const std::string& m, const std::string&, LogType t) {
            if (t == LogType::Error) errors.push_back(m);
        });
        Log::SetConsoleEnabled(false);
        Application::SetPersistentDataPath((dir / "data").string());
        Prefs::Reload();
    }
    void TearDown() override {
        Log::RemoveHook(hook);
        Log::SetConsoleEnabled(true);
        if (oldXdg.empty())
            ::unsetenv("XDG_DATA_HOME");
        else
            ::setenv("XDG_DATA_HOME", oldXdg.c_str(), 1);
        ::setenv("HOME", oldHome.c_str(), 1);
        Application::SetPersistentDataPath("");
        Application::SetIdentifier("com.quirkquest.and");
        Prefs::Reload();
        fs::remove_all(dir);
    }
    bool Logged(const std::string& part) const {
        for (auto& e : errors)
            if (e.find(part) != std::string::npos) return true;
        return false;
    }
    fs::path dir;
    std::string oldXdg, oldHome;
    std::vector<std::string> errors;
    int hook = 0;
};

TEST_F(PlatformTest, DataPathFollowsXdgDataHomeAndIdentifier) {
    ::setenv("XDG_DATA_HOME", (dir / "xdg/").c_str(), 1);
    Application::SetPersistentDataPath("");
    Application::SetIdentifier("com.test.game");
    std::string expected = (dir / "xdg" / "com.test.game").string();
    EXPECT_EQ(Application::persistentDataPath(), expected);
    EXPECT_TRUE(fs::is_directory(expected)) << "created on first use";

    Application::SetIdentifier("com.test.other");
    EXPECT_EQ(Application::persistentDataPath(), (dir / "xdg" / "com.test.other").string());

    // Relative values are not base folders by the XDG rules; HOME is used instead.
    ::setenv("XDG_DATA_HOME", "relative/dir", 1);
    ::setenv("HOME", (dir / "home").c_str(), 1);
    Application::SetPersistentDataPath("");
    EXPECT_EQ(Application::persistentDataPath(), (dir / "home/.local/share/com.test.other").string());
    EXPECT_TRUE(errors.empty());
}

TEST_F(PlatformTest, UncreatableDataFolderIsLoggedAndPrefsKeepWorkingInMemory) {
    std::ofstream(dir / "file") << "x";
    Application::SetPersistentDataPath((dir / "file" / "sub").string());
    EXPECT_EQ(Application::persistentDataPath(), (dir / "file" / "sub").string());
    EXPECT_TRUE(Logged("cannot create the data folder"));

    Prefs::Reload();
    Prefs::SetInt("coins", 5);
    EXPECT_TRUE(Logged("Prefs: cannot write"));
    EXPECT_EQ(Prefs::GetInt("coins"), 5);
}

TEST_F(PlatformTest, PrefsRoundTripThroughTheFile) {
    Prefs::SetInt("coins", -42);
    Prefs::SetFloat("music", 0.25f);
    Prefs::SetString("name", "Ünïcode \"quoted\"");
    Prefs::SetInt("gone", 1);
    Prefs::DeleteKey("gone");
    fs::path file = dir / "data" / "prefs.json";
    ASSERT_TRUE(fs::exists(file));
    EXPECT_FALSE(fs::exists(dir / "data" / "prefs.json.tmp"));

    Prefs::Reload();  // everything below comes from the file
    EXPECT_EQ(Prefs::GetInt("coins"), -42);
    EXPECT_FLOAT_EQ(Prefs::GetFloat("music"), 0.25f);
    EXPECT_EQ(Prefs::GetString("name"), "Ünïcode \"quoted\"");
    EXPECT_FALSE(Prefs::HasKey("gone"));
    // A value of another type reads as the default.
    EXPECT_EQ(Prefs::GetInt("name", 7), 7);
    EXPECT_EQ(Prefs::GetString("coins", "d"), "d");
    EXPECT_FLOAT_EQ(Prefs::GetFloat("coins"), -42.f);

    Prefs::SetFloat("bad", std::numeric_limits<float>::infinity());
    EXPECT_FALSE(Prefs::HasKey("bad"));
    EXPECT_TRUE(Logged("non-finite"));

    Prefs::DeleteAll();
    Prefs::Reload();
    EXPECT_FALSE(Prefs::HasKey("coins"));
}

TEST_F(PlatformTest, PrefsFollowTheDataFolder) {
    Prefs::SetInt("level", 3);
    Application::SetPersistentDataPath((dir / "other").string());
    EXPECT_FALSE(Prefs::HasKey("level"));
    Application::SetPersistentDataPath((dir / "data").string());
    EXPECT_EQ(Prefs::GetInt("level"), 3);
}

// A hand-edited file's numbers: those no float can hold give the default, logged; the widest
// integers and the largest float still read.
TEST_F(PlatformTest, PrefsNumbersNoFloatCanHoldGiveTheDefault) {
    fs::create_directories(dir / "data");
    std::ofstream(dir / "data" / "prefs.json")
        << R"({"a": 1e39, "b": -1e39, "c": 1000000000000000000000000000000000000000, "d": 3.4e38,)"
        << R"( "e": 18446744073709551615, "f": -9223372036854775808})";
    Prefs::Reload();
    for (const char* key : {"a", "b", "c"}) {
        errors.clear();
        EXPECT_EQ(Prefs::GetFloat(key, 0.5f), 0.5f) << key;
        EXPECT_TRUE(Logged(std::string("'") + key + "'")) << key;
    }
    errors.clear();
    EXPECT_FLOAT_EQ(Prefs::GetFloat("d"), 3.4e38f);
    EXPECT_FLOAT_EQ(Prefs::GetFloat("e"), 1.8446744e19f);
    EXPECT_FLOAT_EQ(Prefs::GetFloat("f"), -9.223372e18f);
    EXPECT_TRUE(errors.empty());
}

TEST_F(PlatformTest, CorruptPrefsFileIsLoggedAndTreatedAsEmpty) {
    const char* bad[] = {"{\"coins\": 3,", "[1, 2]", "\xff\xfe garbage"};
    for (const char* text : bad) {
        errors.clear();
        fs::create_directories(dir / "data");
        std::ofstream(dir / "data" / "prefs.json", std::ios::binary) << text;
        Prefs::Reload();
        EXPECT_FALSE(Prefs::HasKey("coins")) << text;
        EXPECT_TRUE(Logged("is not a JSON object")) << text;
        EXPECT_EQ(Prefs::GetInt("coins", 9), 9);

        // The next write replaces it with a good file.
        Prefs::SetInt("coins", 4);
        Prefs::Reload();
        EXPECT_EQ(Prefs::GetInt("coins"), 4);
        Prefs::DeleteAll();
    }
}

// Something planted at the temporary file's name that is no regular file is refused, and the open
// never waits: a FIFO with a reader gets nothing written into it, one without a reader (which a
// plain open for writing would wait on for ever) fails at once, a link is not followed. Each time
// the preferences stay in memory and the file keeps the last good save.
TEST_F(PlatformTest, PrefsRefuseATempNameThatIsNoRegularFileWithoutBlocking) {
    Prefs::SetInt("coins", 1);
    const fs::path file = dir / "data" / "prefs.json", tmp = dir / "data" / "prefs.json.tmp";
    ASSERT_EQ(::mkfifo(tmp.c_str(), 0600), 0);

    const int reader = ::open(tmp.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    errors.clear();
    Prefs::SetInt("coins", 2);
    EXPECT_TRUE(Logged("is not a regular file")) << (errors.empty() ? "" : errors[0]);
    char buf[64];
    EXPECT_LE(::read(reader, buf, sizeof buf), 0) << "written into the FIFO";
    ::close(reader);
    EXPECT_EQ(Prefs::GetInt("coins"), 2);
    ASSERT_TRUE(fs::is_fifo(tmp));

    // Only once the above holds: a regression would hang here rather than fail.
    if (!HasFailure()) {
        errors.clear();
        Prefs::SetInt("coins", 3);
        EXPECT_TRUE(Logged("Prefs: cannot write"));
        EXPECT_EQ(Prefs::GetInt("coins"), 3);
    }

    fs::remove(tmp);
    const fs::path elsewhere = dir / "elsewhere.txt";
    std::ofstream(elsewhere) << "mine";
    fs::create_symlink(elsewhere, tmp);
    errors.clear();
    Prefs::SetInt("coins", 4);
    EXPECT_TRUE(Logged("Prefs: cannot write"));
    std::ifstream in(elsewhere);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "mine");

    Prefs::Reload();
    EXPECT_EQ(Prefs::GetInt("coins"), 1);
    fs::remove(tmp);  // the name free again: saves go through
    Prefs::SetInt("coins", 5);
    Prefs::Reload();
    EXPECT_EQ(Prefs::GetInt("coins"), 5);
}

TEST(Platform, ScreenAndApplicationDefaults) {
    EXPECT_EQ(Screen::targetFrameRate(), 60);
    Screen::SetTargetFrameRate(30);
    EXPECT_EQ(Screen::targetFrameRate(), 30);
    Screen::SetTargetFrameRate(-1);
    EXPECT_EQ(Screen::targetFrameRate(), 60);

    EXPECT_EQ(Screen::width(), 1080);
    EXPECT_EQ(Screen::height(), 1920);
    EXPECT_FLOAT_EQ(Screen::dpi(), 420.f);
    Screen::Set(0, 100, 160);  // refused, logged
    EXPECT_EQ(Screen::width(), 1080);
    Screen::Set(720, 1280, 320);
    EXPECT_EQ(Screen::width(), 720);
    Screen::Set(1080, 1920, 420);

    EXPECT_EQ(Application::version(), "1.0.0");
    EXPECT_EQ(Application::identifier(), "com.quirkquest.and");
    EXPECT_EQ(Application::platform(), RuntimePlatform::LinuxPlayer);
    EXPECT_EQ(Application::internetReachability(), NetworkReachability::ReachableViaLocalAreaNetwork);
    Application::SetInternetReachability(NetworkReachability::NotReachable);
    EXPECT_EQ(Application::internetReachability(), NetworkReachability::NotReachable);
    Application::SetInternetReachability(NetworkReachability::ReachableViaLocalAreaNetwork);

    EXPECT_FALSE(Application::quitRequested());
    Application::Quit();
    EXPECT_TRUE(Application::quitRequested());
    Application::ResetQuit();
    EXPECT_FALSE(Application::quitRequested());
}

TEST(Platform, VibrationWithoutAControllerOnlyCounts) {
    Vibration::Reset();
    Vibration::Vibrate();
    Vibration::Vibrate(-5);
    EXPECT_EQ(Vibration::count(), 2);
    Vibration::Reset();
    EXPECT_EQ(Vibration::count(), 0);
}

// What sits at prefs.json may be anything: a FIFO, a link to an endless device, a huge file. None
// blocks the game or is read without bound; the defaults hold and the next save writes a real file.
TEST_F(PlatformTest, PrefsThatAreNoSmallRegularFileAreRefusedWithoutBlocking) {
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> make;
        const char* error;
    };
    const std::vector<Case> cases = {
        {"a FIFO", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, "not a regular file"},
        {"a link to /dev/zero", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); },
         "not a regular file"},
        {"a folder", [](const fs::path& p) { fs::create_directories(p); }, "not a regular file"},
        {"a huge file", [](const fs::path& p) { std::ofstream(p) << std::string((1u << 20) + 1, ' '); },
         "larger than"},
    };
    for (const auto& c : cases) {
        const fs::path file = dir / "data" / "prefs.json";
        fs::create_directories(file.parent_path());
        c.make(file);
        errors.clear();
        Prefs::Reload();
        EXPECT_EQ(Prefs::GetInt("guest", 1), 1) << c.what;
        EXPECT_TRUE(Logged(c.error)) << c.what;
        if (fs::is_directory(file)) {
            fs::remove_all(file);
            continue;
        }
        Prefs::SetInt("guest", 0);
        Prefs::Reload();
        EXPECT_EQ(Prefs::GetInt("guest", 1), 0) << c.what;
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(file))) << c.what;
        fs::remove(file);
        Prefs::Reload();
    }
}

}  // namespace
