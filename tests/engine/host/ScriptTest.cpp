#include <gtest/gtest.h>

#include "engine/host/Options.h"
#include "engine/host/Script.h"

using namespace eng;

namespace {

TEST(Script, ParsesEveryStepAndKeepsPathsWithHash) {
    const char* text =
        "# a comment line\n"
        "wait 1.5\n"
        "frames 3   # trailing comment\n"
        "tap 540 960\n"
        "tap-object trsItemInFindGrid/#0\n"
        "tap-object BG/btnHome 0.1 0.9\n"
        "drag 100 200 300 400 0.5\n"
        "pinch 540 960 2 1\n"
        "key back\n"
        "type hello world\n"
        "network off\n"
        "ads rewarded ready\n"
        "ads length 2\n"
        "purchase cancel\n"
        "sign-in\n"
        "screenshot out.png\n"
        "dump-scene scene.json\n"
        "quit\n";
    std::string error;
    auto steps = ParseScript(text, error);
    ASSERT_TRUE(steps) << error;
    ASSERT_EQ(steps->size(), 17u);
    using K = ScriptStep::Kind;
    EXPECT_EQ((*steps)[0].kind, K::Wait);
    EXPECT_DOUBLE_EQ((*steps)[0].numbers[0], 1.5);
    EXPECT_EQ((*steps)[1].numbers[0], 3);
    EXPECT_EQ((*steps)[3].words[0], "trsItemInFindGrid/#0");
    EXPECT_EQ((*steps)[3].numbers, (std::vector<double>{0.5, 0.5}));
    EXPECT_EQ((*steps)[4].numbers, (std::vector<double>{0.1, 0.9}));
    EXPECT_EQ((*steps)[8].words[0], "hello world");
    EXPECT_EQ((*steps)[11].numbers[0], 2);
    EXPECT_EQ((*steps)[13].kind, K::SignIn);
    EXPECT_EQ((*steps)[16].kind, K::Quit);
    EXPECT_EQ((*steps)[3].line, 5);
}

TEST(Script, RejectsBadLinesWithTheirNumber) {
    const std::pair<const char*, const char*> cases[] = {
        {"jump 1", "line 1: unknown step"},       {"wait\n", "wait wants SECONDS"},
        {"\n\ntap 10", "line 3: tap wants X Y"},  {"key home", "key wants 'back'"},
        {"pinch 1 2 0 1", "pinch wants"},         {"network maybe", "network wants on or off"},
        {"ads banner ready", "ads wants"},        {"tap-object a 0.5", "tap-object wants"},
        {"quit now", "quit takes nothing"},       {"wait nan", "wait wants SECONDS"},
        {"sign-in now", "sign-in takes nothing"}, {"frames 1e300", "frames wants N"},
        {"pinch 1 2 inf 1", "pinch wants"},
    };
    for (auto [text, why] : cases) {
        std::string error;
        EXPECT_FALSE(ParseScript(text, error)) << text;
        EXPECT_NE(error.find(why), std::string::npos) << text << " -> " << error;
    }
}

TEST(Options, ParsesSwitchesAndRejectsBadValues) {
    std::string error;
    auto o = ParseOptions(
        {"--data-dir", "d", "--headless", "--frames", "30", "--fixed-dt", "0.016", "--size", "720x1280",
         "--dpi", "320", "--screenshot", "s.png", "--stats", "--show", "Prefabs/UI/X", "--max-fps", "0"},
        error);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->dataDir, "d");
    EXPECT_TRUE(o->headless);
    EXPECT_EQ(o->frames, 30);
    EXPECT_DOUBLE_EQ(o->fixedDt, 0.016);
    EXPECT_EQ(o->width, 720);
    EXPECT_EQ(o->height, 1280);
    EXPECT_FLOAT_EQ(o->dpi, 320);
    EXPECT_EQ(o->show, "Prefabs/UI/X");
    EXPECT_TRUE(o->stats);
    EXPECT_EQ(o->maxFps, 0);
    EXPECT_EQ(ParseOptions({}, error)->maxFps, -1) << "the game's rate unless asked";
    EXPECT_EQ(ParseOptions({"--cache-dir", "c"}, error)->cacheDir, "c");
    EXPECT_TRUE(ParseOptions({}, error)->cacheDir.empty()) << "the platform's cache folder unless asked";
    EXPECT_FALSE(ParseOptions({"--cache-dir"}, error));

    const std::vector<std::vector<std::string>> bad = {
        {"--frames", "0"},    {"--frames"}, {"--size", "100"},   {"--size", "10x10"},
        {"--fixed-dt", "-1"}, {"--bogus"},  {"--max-fps", "-1"}, {"--max-fps", "fast"}};
    for (auto& args : bad) EXPECT_FALSE(ParseOptions(args, error)) << args[0];
}

}  // namespace
