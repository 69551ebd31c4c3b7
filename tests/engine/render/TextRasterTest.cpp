#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/FontSet.h"
#include "engine/render/LineBreaker.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextLayout.h"
#include "engine/render/TextRaster.h"
#include "engine/render/Utf8.h"

namespace eng {
namespace {

constexpr int kPx = 40;

std::vector<std::string> Wrap(FontSet& fonts, const std::string& text, int maxWidth) {
    TextBlock block = TextLayout(fonts, kPx, false).Layout(Utf8::Decode(text), maxWidth, 1);
    std::vector<std::string> lines;
    for (const TextLine& l : block.lines) lines.push_back(Utf8::Encode(l.text));
    return lines;
}

int WidthOf(FontSet& fonts, const std::string& text) {
    return TextLayout(fonts, kPx, false).Layout(Utf8::Decode(text), 0, 1).width;
}

struct BreakCase {
    const char* name;
    std::string text;
    bool wrap;  // the box is as wide as the widest expected line
    std::vector<std::string> lines;
    friend void PrintTo(const BreakCase& c, std::ostream* os) { *os << c.name; }
};

class LineBreaking : public ::testing::TestWithParam<BreakCase> {
protected:
    static void TearDownTestSuite() { TextRaster::Shutdown(); }
    FontSet fonts;
};

TEST_P(LineBreaking, BreaksWhereAllowed) {
    const BreakCase& c = GetParam();
    int width = 0;
    if (c.wrap)
        for (const auto& l : c.lines) width = std::max(width, WidthOf(fonts, l));
    EXPECT_EQ(Wrap(fonts, c.text, width), c.lines);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LineBreaking,
    ::testing::Values(BreakCase{"LatinAtSpaces", "the quick brown fox", true, {"the quick", "brown fox"}},
                      BreakCase{"SpacesAtBreakDropped", "hello    world", true, {"hello", "world"}},
                      BreakCase{"LeadingSpacesStay", "  ab cd", true, {"  ab", "cd"}},
                      BreakCase{"LongWordSplit", "aaaaaaaaaaaa", true, {"aaaaa", "aaaaa", "aa"}},
                      BreakCase{
                          "LongWordAfterShort", "hi aaaaaaaaaa go", true, {"hi", "aaaaa", "aaaaa", "go"}},
                      BreakCase{"NoWrapKeepsOneLine", "the quick brown fox", false, {"the quick brown fox"}},
                      BreakCase{"CjkBetweenCharacters", "你好世界和平", true, {"你好世", "界和平"}},
                      BreakCase{"CjkNotBeforeClosing", "你好世。界", true, {"你好", "世。界"}},
                      BreakCase{"CjkNotAfterOpening", "你好「世界", true, {"你好", "「世界"}},
                      BreakCase{"KanaAndKanji", "日本語のテキスト", true, {"日本語の", "テキスト"}},
                      BreakCase{"Vietnamese", "Tiếng Việt rất hay", true, {"Tiếng Việt", "rất hay"}},
                      BreakCase{"ExplicitNewline", "one\ntwo", false, {"one", "two"}},
                      BreakCase{"EmptyLineKept", "a\n\nb", false, {"a", "", "b"}},
                      BreakCase{"NewlineAndWrap", "ab cd\nef", true, {"ab", "cd", "ef"}},
                      BreakCase{"CarriageReturnDropped", "ab\r\ncd", false, {"ab", "cd"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ThaiBreaking, WrapsAtDictionaryWordsOnly) {
    FontSet fonts;
    const std::vector<std::string> words = {"ผม", "ชอบ", "กิน", "ข้าว", "ผัด", "กุ้ง"};
    std::string text;
    std::set<size_t> boundaries;  // code point offsets between words
    size_t at = 0;
    for (const auto& w : words) {
        text += w;
        at += Utf8::Decode(w).size();
        boundaries.insert(at);
    }
    const auto lines = Wrap(fonts, text, WidthOf(fonts, "ผมชอบกิน"));
    ASSERT_GT(lines.size(), 1u);
    EXPECT_EQ(lines.front(), "ผมชอบกิน");
    std::string joined;
    size_t pos = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        joined += lines[i];
        pos += Utf8::Decode(lines[i]).size();
        if (i + 1 < lines.size()) {
            EXPECT_TRUE(boundaries.count(pos)) << "broke inside a word after " << joined;
        }
    }
    EXPECT_EQ(joined, text);
}

TEST(ThaiBreaking, LongThaiWordSplitsKeepMarksOnTheirBase) {
    FontSet fonts;
    // One dictionary word far wider than the box: split between characters, never before a mark.
    const auto lines = Wrap(fonts, "ที่ที่ที่ที่ที่ที่", WidthOf(fonts, "ที่") + 1);
    ASSERT_GT(lines.size(), 1u);
    for (const auto& l : lines) {
        auto cps = Utf8::Decode(l);
        ASSERT_FALSE(cps.empty());
        EXPECT_EQ(cps.front(), U'ท') << l;
    }
}

TEST(LineBreakerOpportunities, NoBreakBeforeMarksOrInsideLatinWords) {
    const auto text = Utf8::Decode("abc de\u0301f 你好");
    const auto opp = LineBreaker::Opportunities(text);
    ASSERT_EQ(opp.size(), text.size() + 1);
    std::vector<size_t> at;
    for (size_t i = 0; i < text.size(); ++i)
        if (opp[i]) at.push_back(i);
    EXPECT_EQ(at, (std::vector<size_t>{4, 9, 10}));
}

struct FaceCase {
    const char* name;
    std::u32string text;  // the last character is checked, after the ones before it
    FontFace face;
    friend void PrintTo(const FaceCase& c, std::ostream* os) { *os << c.name; }
};

class FontChoice : public ::testing::TestWithParam<FaceCase> {};

TEST_P(FontChoice, PicksTheScriptsFontThenAnyWithTheGlyph) {
    FontSet fonts;
    const FaceCase& c = GetParam();
    FontFace prev = FontFace::Sans;
    for (size_t i = 0; i < c.text.size(); ++i) prev = fonts.Pick(c.text[i], prev, i > 0, false, 24);
    EXPECT_EQ(prev, c.face);
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, FontChoice,
    ::testing::Values(FaceCase{"Latin", U"A", FontFace::Sans}, FaceCase{"Vietnamese", U"ế", FontFace::Sans},
                      FaceCase{"Cyrillic", U"Ж", FontFace::Sans}, FaceCase{"Han", U"你", FontFace::Cjk},
                      FaceCase{"Kana", U"あ", FontFace::Cjk}, FaceCase{"Hangul", U"한", FontFace::Cjk},
                      FaceCase{"CjkPunctuation", U"。", FontFace::Cjk},
                      FaceCase{"Thai", U"ก", FontFace::Thai}, FaceCase{"ThaiToneMark", U"ก่", FontFace::Thai},
                      FaceCase{"CombiningAcuteOnLatin", U"e\u0301", FontFace::Sans},
                      FaceCase{"FallbackToCjkFont", U"⑴", FontFace::Cjk}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FontReport, NamesEveryFaceAndShaping) {
    const std::string report = TextRaster::FontReport();
    EXPECT_NE(report.find("DejaVuSans.ttf"), std::string::npos) << report;
    EXPECT_NE(report.find("wqy-microhei.ttc"), std::string::npos) << report;
    EXPECT_NE(report.find("Loma.ttf"), std::string::npos) << report;
    EXPECT_NE(report.find("HarfBuzz shaping:"), std::string::npos) << report;
}

// Layout without a renderer: what UI tests without video rely on.
struct AnchorCase {
    TextAnchor anchor;
    float fx, fy;  // share of the free space left of and above the text
    friend void PrintTo(const AnchorCase& c, std::ostream* os) {
        *os << "anchor " << static_cast<int>(c.anchor);
    }
};

class Placement : public ::testing::TestWithParam<AnchorCase> {};

TEST_P(Placement, PlacesTheBlockInTheBox) {
    ASSERT_EQ(Renderer::Current(), nullptr);
    TextStyle style;
    style.alignment = GetParam().anchor;
    const Vec2 box{400, 300};
    const float scale = 2;
    TextImage img = TextRaster::Render("Hi there", style, box, scale);
    EXPECT_EQ(img.texture, nullptr);
    EXPECT_EQ(img.lines, 1);
    ASSERT_GT(img.width, 0);
    const Rect& p = img.placement;
    EXPECT_FLOAT_EQ(p.width, img.width / scale);
    EXPECT_FLOAT_EQ(p.height, img.height / scale);
    EXPECT_NEAR(p.x, (box.x - p.width) * GetParam().fx, 1e-3);
    EXPECT_NEAR(p.y, (box.y - p.height) * GetParam().fy, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(
    Anchors, Placement,
    ::testing::Values(AnchorCase{TextAnchor::UpperLeft, 0, 0}, AnchorCase{TextAnchor::UpperCenter, .5f, 0},
                      AnchorCase{TextAnchor::UpperRight, 1, 0}, AnchorCase{TextAnchor::MiddleLeft, 0, .5f},
                      AnchorCase{TextAnchor::MiddleCenter, .5f, .5f},
                      AnchorCase{TextAnchor::MiddleRight, 1, .5f}, AnchorCase{TextAnchor::LowerLeft, 0, 1},
                      AnchorCase{TextAnchor::LowerCenter, .5f, 1}, AnchorCase{TextAnchor::LowerRight, 1, 1}));

TEST(TextLayoutNoVideo, MeasureMatchesWrappingAndLineSpacing) {
    TextStyle style;
    style.fontSize = kPx;
    const Vec2 one = TextRaster::Measure("hello", style, 0);
    const float widest = std::max(one.x, TextRaster::Measure("world", style, 0).x);
    const Vec2 two = TextRaster::Measure("hello world", style, widest);
    const Vec2 forced = TextRaster::Measure("hello\nworld", style, 0);
    EXPECT_GT(one.x, 0);
    EXPECT_EQ(two, forced);
    EXPECT_GT(two.y, one.y * 1.5f);
    style.lineSpacing = 2;
    const Vec2 spaced = TextRaster::Measure("hello\nworld", style, 0);
    EXPECT_NEAR(spaced.y - one.y, 2 * (forced.y - one.y), 1.5f);
    EXPECT_EQ(TextRaster::Measure("", style, 100), Vec2(0, 0));
}

// The CJK face has no bold file: its bold is synthesised, each glyph a little thicker, but laid out
// at the font's own advances (the browser's build is made to lay it out the same way), so bold
// Chinese is as wide as regular but for the last glyph's overhang.
TEST(TextLayoutNoVideo, SynthesisedBoldKeepsTheFontsAdvances) {
    TextStyle style;
    style.fontSize = 48;
    style.wrap = false;
    const std::string text = "\u5728\u56fe\u4e2d\u627e\u5230\u6b64\u7269\u54c1";  // eight Han characters
    const float regular = TextRaster::Measure(text, style, 0).x;
    style.bold = true;
    const float bold = TextRaster::Measure(text, style, 0).x;
    EXPECT_GT(regular, 8 * 40.f);
    EXPECT_GE(bold, regular);
    EXPECT_LE(bold - regular, 48 / 10 + 1) << "regular " << regular << ", bold " << bold;
}

TEST(TextLayoutNoVideo, BestFitShrinksUntilTheTextFits) {
    TextStyle style;
    style.fontSize = 60;
    style.bestFit = true;
    style.minSize = 10;
    const Vec2 box{300, 120};
    const std::string text = "a long sentence that cannot fit at sixty units";
    TextImage fitted = TextRaster::Render(text, style, box, 1);
    EXPECT_LE(fitted.placement.height, box.y);
    EXPECT_LE(fitted.placement.width, box.x);
    EXPECT_GT(fitted.lines, 1);
    // The largest size that fits: one size up must not fit.
    TextStyle bigger = style;
    bigger.bestFit = false;
    int found = 0;
    for (int s = 60; s >= 10 && !found; --s) {
        bigger.fontSize = s;
        if (TextRaster::Render(text, bigger, box, 1).placement.height <= box.y) found = s;
    }
    bigger.fontSize = found;
    EXPECT_EQ(TextRaster::Render(text, bigger, box, 1).placement.height, fitted.placement.height);

    style.minSize = 40;  // cannot fit at 40 either: stays at the floor
    TextImage floor = TextRaster::Render(text, style, {300, 20}, 1);
    bigger.fontSize = 40;
    EXPECT_EQ(floor.placement.height, TextRaster::Render(text, bigger, {300, 20}, 1).placement.height);
}

TEST(TextLayoutNoVideo, BestFitShrinksAWordBeforeSplittingIt) {
    TextStyle style;
    style.fontSize = 60;
    style.wrap = true;
    style.bestFit = true;
    style.minSize = 10;
    // Two lines of height fit at 60, but only by splitting the word: the word shrinks onto one line.
    const Vec2 box{200, 160};
    TextImage fitted = TextRaster::Render("Stages", style, box, 1);
    EXPECT_EQ(fitted.lines, 1);
    EXPECT_LE(fitted.placement.width, box.x);
    style.bestFit = false;
    EXPECT_GT(TextRaster::Render("Stages", style, box, 1).lines, 1);  // what it would have been
}

TEST(TextLayoutNoVideo, BadInputDoesNotBreakLayout) {
    Log::SetConsoleEnabled(false);
    int errors = 0;
    int hook = Log::AddHook(
        [&](const std::string&, const std::string&, LogType t) { errors += t == LogType::Error; });
    TextStyle style;
    TextImage bad = TextRaster::Render("\xff\xfe ok \xc3", style, {200, 100}, 1);  // malformed UTF-8
    EXPECT_EQ(bad.lines, 1);
    EXPECT_GT(bad.width, 0);
    EXPECT_EQ(errors, 0);
    TextImage zero = TextRaster::Render("ok", style, {200, 100}, 0);
    EXPECT_EQ(errors, 1);
    EXPECT_GT(zero.width, 0);
    TextImage empty = TextRaster::Render("", style, {200, 100}, 1);
    EXPECT_EQ(empty.lines, 0);
    EXPECT_EQ(empty.texture, nullptr);
    Log::RemoveHook(hook);
    Log::SetConsoleEnabled(true);
}

// With a renderer: real textures, read back through the frame.
class TextOnScreen : public ::testing::Test {
protected:
    void SetUp() override {
        RendererOptions o;
        o.width = 400;
        o.height = 200;
        o.headless = true;
        renderer = Renderer::Create(o);
        ASSERT_NE(renderer, nullptr);
    }
    void TearDown() override { TextRaster::Shutdown(); }

    // Draws the image white on black at the top-left and returns the frame.
    CapturedFrame Show(const TextImage& img) {
        DrawList list;
        const Vec2 pos[4] = {
            {0, 0}, {float(img.width), 0}, {float(img.width), float(img.height)}, {0, float(img.height)}};
        const Vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        list.AddQuad(img.texture, {}, pos, uv, Color::White().Packed());
        renderer->BeginFrame(Color::Black());
        renderer->Draw(list);
        CapturedFrame f;
        EXPECT_TRUE(renderer->Capture(f));
        return f;
    }
    // Leftmost column with ink in rows [y0, y1), or -1.
    static int LeftInk(const CapturedFrame& f, int y0, int y1, int x1) {
        for (int x = 0; x < x1; ++x)
            for (int y = y0; y < y1; ++y)
                if (f.rgba[(size_t(y) * f.width + x) * 4] > 128) return x;
        return -1;
    }
    std::unique_ptr<Renderer> renderer;
};

TEST_F(TextOnScreen, RenderGivesATextureWithOpaqueWhiteGlyphs) {
    TextStyle style;
    style.fontSize = 32;
    for (const char* text : {"Hello", "你好", "สวัสดี", "Mixed 日本 ไทย"}) {
        TextImage img = TextRaster::Render(text, style, {400, 200}, 1);
        ASSERT_NE(img.texture, nullptr) << text;
        EXPECT_EQ(img.texture->width(), img.width);
        EXPECT_EQ(img.texture->height(), img.height);
        CapturedFrame f = Show(img);
        int opaque = 0;
        for (int y = 0; y < img.height; ++y)
            for (int x = 0; x < img.width; ++x) {
                const uint8_t* p = &f.rgba[(size_t(y) * f.width + x) * 4];
                opaque += p[0] > 250 && p[1] > 250 && p[2] > 250;
            }
        EXPECT_GT(opaque, 20) << text;
    }
}

TEST_F(TextOnScreen, EachLineIsAlignedInsideTheBlock) {
    TextStyle style;
    style.fontSize = 32;
    style.wrap = false;
    const std::string text = "i\niiiiiiiiiiii";
    for (auto [anchor, share] :
         {std::pair{TextAnchor::UpperLeft, 0.f}, std::pair{TextAnchor::UpperCenter, .5f},
          std::pair{TextAnchor::UpperRight, 1.f}}) {
        style.alignment = anchor;
        TextImage img = TextRaster::Render(text, style, {400, 200}, 1);
        ASSERT_NE(img.texture, nullptr);
        ASSERT_EQ(img.lines, 2);
        CapturedFrame f = Show(img);
        const int half = img.height / 2;
        const int shortLine = LeftInk(f, 0, half, img.width),
                  longLine = LeftInk(f, half, img.height, img.width);
        ASSERT_GE(shortLine, 0);
        ASSERT_GE(longLine, 0);
        const int shortWidth = TextRaster::Render("i", style, {400, 200}, 1).width;
        EXPECT_NEAR(shortLine - longLine, (img.width - shortWidth) * share, 3) << static_cast<int>(anchor);
    }
}

// Fit reports what Render would draw: the size after best fit, and whether the lines still leave
// the box.
TEST(TextFit, ReportsOverflowAfterBestFitAndMissingGlyphs) {
    struct Case {
        const char* name;
        std::string text;
        Vec2 box;
        bool wrap, bestFit;
        int minSize;
        bool overflows;
        bool shrunk;
    };
    const std::string sentence = "The network link is abnormal. Please link to the network!";
    const Case cases[] = {
        {"FitsAsItIs", "Hints", {400, 100}, true, false, 10, false, false},
        {"TooWideUnwrapped", "Hints and more hints", {100, 100}, false, false, 10, true, false},
        {"TooTallWrapped", sentence, {300, 60}, true, false, 10, true, false},
        {"BestFitShrinksIntoTheBox", sentence, {400, 110}, true, true, 20, false, true},
        {"BestFitStopsAtItsFloor", sentence, {300, 60}, true, true, 38, true, true},
        {"EmptyNeverOverflows", "", {0, 0}, true, false, 10, false, false},
    };
    for (const Case& c : cases) {
        TextStyle style;
        style.fontSize = 40;
        style.wrap = c.wrap;
        style.bestFit = c.bestFit;
        style.minSize = c.minSize;
        const TextFit fit = TextRaster::Fit(c.text, style, c.box, 1.5f);
        EXPECT_EQ(fit.overflows, c.overflows) << c.name;
        EXPECT_EQ(fit.fontSize < 40, c.shrunk) << c.name << " size " << fit.fontSize;
        if (!c.overflows && !c.text.empty()) {
            EXPECT_LE(fit.extent.x, c.box.x + 1) << c.name;
            EXPECT_LE(fit.extent.y, c.box.y + 1) << c.name;
        }
        EXPECT_TRUE(fit.missingGlyphs.empty()) << c.name;
    }
    TextStyle style;
    // Tangut has no font here; a joiner and a variation selector need no glyph.
    const TextFit fit =
        TextRaster::Fit("a\u200d\ufe0f\U00017000\U00017000 \u0e01 \u4e2d", style, {900, 200}, 1);
    EXPECT_EQ(fit.missingGlyphs, U"\U00017000");
    TextRaster::Shutdown();
}

}  // namespace
}  // namespace eng
