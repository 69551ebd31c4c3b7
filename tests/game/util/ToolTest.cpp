/*
 * Pins down the results of Tool's helpers for number and date text, the current time, the level
 * listing and the centre of a widget. Much of what they depend on belongs to the whole process:
 * the engine clock, the TZ variable, the resource root and the log. A test or fixture that changes
 * one of these puts it back, so that the tests can run in any order. Problems that show up only in
 * the log are counted by a hook that lives as long as its counter object.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/resources/Resources.h"
#include "game/util/Tool.h"

using namespace game;
namespace fs = std::filesystem;

namespace {

// Counts the error lines that mention a text while it lives.
class ErrorCounter {
public:
    // The hook captures this, so the counter must stay at one address and take the hook out again
    // before it goes.
    explicit ErrorCounter(std::string text) : text_(std::move(text)) {
        hook_ = Log::AddHook([this](const std::string& message, const std::string&, LogType type) {
            if (type == LogType::Error && message.find(text_) != std::string::npos) ++count;
        });
    }
    ~ErrorCounter() { Log::RemoveHook(hook_); }
    int count = 0;

private:
    std::string text_;
    int hook_ = 0;
};

TEST(Tool, NumberFormat) {
    struct Case {
        double num;
        const char* text;
    };
    // A number below ten gets one zero in front of its text, whatever that text looks like: 9.5
    // gives 09.5, -3 gives 0-3, and 0.00001, whose text is 1E-05, gives 01E-05. From ten upwards
    // nothing is added.
    const Case cases[] = {
        {0, "00"},           {7, "07"},           {9.5, "09.5"},      {10, "10"},
        {12, "12"},          {100.25, "100.25"},  {9.999, "09.999"},  {0.1 + 0.2, "00.30000000000000004"},
        {-3, "0-3"},         {-12.5, "0-12.5"},   {123456, "123456"}, {1e15, "1E+15"},
        {0.00001, "01E-05"}, {0.0001, "00.0001"},
    };
    for (const Case& c : cases) EXPECT_EQ(Tool::NumberFormat(c.num), c.text) << c.num;
}

TEST(Tool, GetDateTimeNowFollowsTheEngineClock) {
    Time::SetWallClock([] { return int64_t{1767225600}; });
    EXPECT_EQ(Tool::GetDateTimeNow(), 1767225600);
    // Passing nullptr returns to the machine's clock and keeps the fixed time out of later tests.
    // The two clocks are read one after the other, hence the tolerance of two seconds.
    Time::SetWallClock(nullptr);
    int64_t now = Tool::GetDateTimeNow();
    EXPECT_NEAR(static_cast<double>(now), static_cast<double>(std::time(nullptr)), 2.0);
}

class LocalTime : public ::testing::Test {
protected:
    // An empty optional means that TZ was not set at all, which TearDown must restore with
    // unsetenv rather than with an empty value.
    void SetUp() override {
        if (const char* tz = std::getenv("TZ")) saved_ = tz;
    }
    void TearDown() override {
        if (saved_)
            setenv("TZ", saved_->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    // Changes the zone of the whole process. Without tzset() the C library may go on converting
    // with the zone it read earlier.
    static void Zone(const char* tz) {
        setenv("TZ", tz, 1);
        tzset();
    }

private:
    std::optional<std::string> saved_;
};

TEST_F(LocalTime, ConvertLongToDateTime) {
    struct Case {
        const char* tz;
        int64_t stamp;
        const char* text;
    };
    // One stamp under two zones shows that the text is local time: 1700000000 is 22:13:20 under
    // UTC0 and 06:13:20 of the next day under CST-8. The others cover a stamp before 1970 and the
    // first and last second of the years 1 to 9999.
    const Case cases[] = {
        {"UTC0", 0, "1970-01-01 00:00:00"},
        {"CST-8", 0, "1970-01-01 08:00:00"},  // POSIX: 8 hours east of UTC
        {"UTC0", 1700000000, "2023-11-14 22:13:20"},
        {"CST-8", 1700000000, "2023-11-15 06:13:20"},
        {"UTC0", -1, "1969-12-31 23:59:59"},
        {"UTC0", 253402300799, "9999-12-31 23:59:59"},
        {"UTC0", -62135596800, "0001-01-01 00:00:00"},
        {"CST-8", 1767225600, "2026-01-01 08:00:00"},
    };
    for (const Case& c : cases) {
        Zone(c.tz);
        EXPECT_EQ(Tool::ConvertLongToDateTime(c.stamp), c.text) << c.tz << " " << c.stamp;
    }
}

TEST_F(LocalTime, ConvertLongToDateTimeOutOfRangeIsEmptyAndLogged) {
    Zone("UTC0");
    ErrorCounter errors("ConvertLongToDateTime");
    // The first stamp is one second past the last one accepted above; the other two are the ends
    // of the 64-bit range. Each call has to log an error of its own.
    EXPECT_EQ(Tool::ConvertLongToDateTime(253402300800), "");
    EXPECT_EQ(Tool::ConvertLongToDateTime(INT64_MAX), "");
    EXPECT_EQ(Tool::ConvertLongToDateTime(INT64_MIN), "");
    EXPECT_EQ(errors.count, 3);
}

// A temporary content root with a FindItems folder.
class LocalLevels : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = Resources::Root();
        // The process id keeps test programs that run side by side out of each other's folders.
        // Anything an aborted run left under the same id is removed first.
        root_ = fs::temp_directory_path() / ("tables-tool-" + std::to_string(getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_ / "Prefabs" / "FindItems");
        Resources::SetRoot(root_);
    }
    void TearDown() override {
        Resources::SetRoot(saved_);
        Resources::Clear();
        fs::remove_all(root_);
    }
    // The stream is a temporary, so the file is written and closed by the end of the statement and
    // can be listed at once.
    void File(const std::string& name) { std::ofstream(root_ / "Prefabs" / "FindItems" / name) << "{}"; }

    fs::path root_, saved_;
};

TEST_F(LocalLevels, BoardNumbersInListingOrder) {
    File("UIFindItemsLevel1.json");
    File("UIFindItemsLevel56.json");
    EXPECT_EQ(Tool::GetLocalLevel(), (std::vector<double>{1, 56}));
    // The engine lists names sorted as text, so 10 comes before 2.
    File("UIFindItemsLevel10.json");
    File("UIFindItemsLevel2.json");
    // The two files added since the first call must show up, so a listing kept from that call
    // would fail here.
    EXPECT_EQ(Tool::GetLocalLevel(), (std::vector<double>{1, 10, 2, 56}));
}

TEST_F(LocalLevels, NamesWithoutANumberAreSkippedAndLogged) {
    File("UIFindItemsLevel3.json");
    File("UIFindItemsLevel.json");
    File("UIFindItemsLevelBoss.json");
    File("Notes.txt");
    fs::create_directories(root_ / "Prefabs" / "FindItems" / "UIFindItemsLevel9");  // a folder: not listed
    ErrorCounter errors("GetLocalLevel");
    EXPECT_EQ(Tool::GetLocalLevel(), (std::vector<double>{3}));
    // One error for each file without a number: the name that ends at Level, the one ending in
    // Boss, and the text file. The folder adds neither a level nor an error.
    EXPECT_EQ(errors.count, 3);
}

TEST_F(LocalLevels, NoFolderGivesAnEmptyList) {
    fs::remove_all(root_ / "Prefabs");
    EXPECT_TRUE(Tool::GetLocalLevel().empty());
}

TEST(Tool, ClearPivotOffsetWithPivotAtTheCorner) {
    Scene scene;
    GameObject* parent = scene.CreateObject("parent");
    parent->transform().anchoredPosition = {100, 200};
    parent->transform().localScale = {2, 2, 1};
    GameObject* widget = scene.CreateObject("widget", parent);
    RectTransform& t = widget->transform();
    t.pivot = {0, 0};
    t.sizeDelta = {200, 100};
    t.SetLocalPosition({10, 10, 0});
    // With the pivot in the corner the centre is half the size away from it: 10 + 200 / 2 = 110
    // and 10 + 100 / 2 = 60 in the parent's space. The parent doubles that and moves it by (100,
    // 200), so both coordinates come to 320.
    Vec2 expected = parent->transform().TransformPoint({110, 60});
    Vec3 centre = Tool::Clear_Pivot_Offset(t);
    EXPECT_NEAR(centre.x, expected.x, 1e-3);
    EXPECT_NEAR(centre.y, expected.y, 1e-3);
    EXPECT_NEAR(centre.x, 100 + 2 * 110, 1e-3);
    EXPECT_NEAR(centre.y, 200 + 2 * 60, 1e-3);
}

// Whatever the pivot, and under a rotated, scaled, moved parent, the result is the centre of the
// widget's rectangle on the screen.
TEST(Tool, ClearPivotOffsetIsTheWorldCentre) {
    Scene scene;
    GameObject* root = scene.CreateObject("root");
    root->transform().anchoredPosition = {540, 960};
    root->transform().sizeDelta = {1080, 1920};
    GameObject* parent = scene.CreateObject("parent", root);
    parent->transform().anchoredPosition = {-30, 45};
    // A quarter turn together with unequal scales exposes an offset that is added without being
    // turned, or scaled along the wrong axis.
    parent->transform().localRotation = 90;
    parent->transform().localScale = {1.5f, 0.5f, 1};
    parent->transform().localZ = 3;
    const Vec2 pivots[] = {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0.2f, 0.7f}, {1, 0}};
    for (Vec2 pivot : pivots) {
        GameObject* widget = scene.CreateObject("widget", parent);
        widget->transform().Set({0.5f, 0.5f}, {0.5f, 0.5f}, pivot, {12, -7}, {200, 100});
        widget->transform().localZ = 1;
        Vec2 expected = widget->transform().WorldRect().center();
        Vec3 centre = Tool::Clear_Pivot_Offset(widget->transform());
        EXPECT_NEAR(centre.x, expected.x, 1e-3) << pivot.x << "," << pivot.y;
        EXPECT_NEAR(centre.y, expected.y, 1e-3) << pivot.x << "," << pivot.y;
        // The depths add up, 3 from the parent and 1 from the widget, whatever the pivot.
        EXPECT_NEAR(centre.z, 4, 1e-6);
    }
    // A root object: its parent space is the world.
    GameObject* lone = scene.CreateObject("lone");
    lone->transform().Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {10, 10}, {200, 100});
    Vec3 centre = Tool::Clear_Pivot_Offset(lone->transform());
    Vec2 expected = lone->transform().WorldRect().center();
    EXPECT_NEAR(centre.x, expected.x, 1e-3);
    EXPECT_NEAR(centre.y, expected.y, 1e-3);
}

}  // namespace
