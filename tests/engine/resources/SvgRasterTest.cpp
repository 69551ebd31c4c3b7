#include <cstdlib>

#include "ResourceFixture.h"
#include "engine/resources/RasterLevel.h"
#include "engine/resources/SvgRaster.h"

using namespace eng;

namespace {

// Shapes that end mid-pixel and a gradient, off the origin of the view box.
constexpr const char* kPicture =
    R"(<?xml version="1.0"?><!-- <svg width="1"> in a comment --><svg xmlns="http://www.w3.org/2000/svg" )"
    R"(width="120" height="80" viewBox="10 20 60 40"><defs><linearGradient id="g" x1="0" x2="1">)"
    R"(<stop offset="0" stop-color="#ff0000"/><stop offset="1" stop-color="#0000ff"/></linearGradient></defs>)"
    R"~(<rect x="10" y="20" width="60" height="40" fill="url(#g)"/>)~"
    R"(<circle cx="40.3" cy="40.7" r="13.1" fill="#00ff00" fill-opacity="0.6"/></svg>)";

TEST(SvgRaster, SizeComesFromWidthAndHeightElseTheViewBox) {
    struct Case {
        const char* text;
        Vec2 size;
    };
    const Case cases[] = {
        {kPicture, {120, 80}},
        {R"(<svg viewBox="0 0 32 32"/>)", {32, 32}},
        {R"(<svg width="10px" height='5' xmlns="http://www.w3.org/2000/svg"></svg>)", {10, 5}},
        {R"(<svg width="100%" height="100%" viewBox="0,0,36,18"></svg>)", {36, 18}},
    };
    for (const Case& c : cases) {
        std::string error;
        auto svg = SvgRaster::Parse(c.text, error);
        ASSERT_NE(svg, nullptr) << c.text << ": " << error;
        EXPECT_EQ(svg->size(), c.size) << c.text;
    }
}

TEST(SvgRaster, UnusableTextIsRefusedWithTheReason) {
    struct Case {
        const char* text;
        const char* reason;
    };
    const Case cases[] = {
        {"", "no <svg> root"},
        {"<html><svg width='1' height='1'/></html>", "no <svg> root"},
        {"<svg width='1'", "does not end"},
        {"<svg width=10 height=10>", "unquoted"},
        {"<svg width=\"10\" height=\"10", "unterminated"},
        {"<svg><rect width='5' height='5'/></svg>", "neither a viewBox nor a width and height"},
        {"<svg viewBox='0 0 0 10'></svg>", "neither a viewBox nor a width and height"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(SvgRaster::Parse(c.text, error), nullptr) << c.text;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.text << ": " << error;
    }
}

// A tile drawn through a rewritten view box is the same pixels as that part of the whole picture.
TEST(SvgRaster, TilesMatchTheWholeRaster) {
    std::string error;
    auto svg = SvgRaster::Parse(kPicture, error);
    ASSERT_NE(svg, nullptr) << error;
    const int w = 300, h = 200;
    std::vector<uint8_t> whole, tile;
    ASSERT_TRUE(svg->Rasterise(w, h, 0, 0, w, h, whole, error)) << error;
    ASSERT_EQ(whole.size(), size_t(w) * h * 4);
    struct Region {
        int x, y, w, h;
    };
    for (Region r : {Region{0, 0, 128, 128}, Region{128, 64, 128, 100}, Region{256, 128, 44, 72}}) {
        ASSERT_TRUE(svg->Rasterise(w, h, r.x, r.y, r.w, r.h, tile, error)) << error;
        ASSERT_EQ(tile.size(), size_t(r.w) * r.h * 4);
        // The rasteriser's float rounding differs a little with the transform; shapes do not move.
        int worst = 0;
        double sum = 0;
        for (int y = 0; y < r.h; ++y)
            for (int x = 0; x < r.w * 4; ++x) {
                int d = std::abs(tile[(size_t(y) * r.w * 4) + x] -
                                 whole[(size_t(y + r.y) * w * 4) + r.x * 4 + x]);
                worst = std::max(worst, d);
                sum += d;
            }
        EXPECT_LE(worst, 8) << "tile at " << r.x << "," << r.y;
        EXPECT_LT(sum / (r.w * r.h * 4), 0.5) << "tile at " << r.x << "," << r.y;
    }
    EXPECT_FALSE(svg->Rasterise(w, h, 250, 0, 100, 10, tile, error)) << "outside the picture";
    EXPECT_NE(error.find("bad region"), std::string::npos) << error;
}

TEST(RasterLevel, LadderCoversEverySizeWithinOneStep) {
    int previous = 0;
    for (float px : {1.f, 16.f, 17.f, 60.f, 200.f, 256.f, 257.f, 1300.f, 7800.f, 16000.f}) {
        int s = RasterLevel::Bucket(px);
        EXPECT_GE(s * 1.01f, px) << px;
        EXPECT_LE(s, std::max(16.f, px * 1.2f)) << px;
        EXPECT_GE(s, previous) << px;
        previous = s;
    }
    EXPECT_EQ(RasterLevel::Bucket(256), 256) << "a size on the ladder stays";
    EXPECT_EQ(RasterLevel::Bucket(1e9f), RasterLevel::kMax);

    RasterLevel l = RasterLevel::Of({1080, 1300}, 1448, 256);
    EXPECT_EQ(l.height, 1448);
    EXPECT_EQ(l.width, 1203);
    EXPECT_EQ(l.cols, 5);
    EXPECT_EQ(l.rows, 6);
    int x, y, w, h;
    l.Cell(4, 5, x, y, w, h);
    EXPECT_EQ(x + w, l.width);
    EXPECT_EQ(y + h, l.height);
}

using VectorSprite = ResourceFixture;

TEST_F(VectorSprite, SvgStaysAVectorPngDoesNot) {
    Write("Art/star.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 32 32"><circle cx="16")"
                          R"( cy="16" r="15" fill="#fc0"/></svg>)");
    Write("Art/star.json", R"({"border": [1, 2, 3, 4]})");
    SpritePtr s = Resources::LoadVectorSprite("Art/star");
    ASSERT_NE(s, nullptr) << Errors();
    EXPECT_NE(s->vector, nullptr);
    EXPECT_TRUE(s->tiles.empty());
    EXPECT_EQ(s->size, (Vec2{32, 32}));
    EXPECT_EQ(s->name, "star");
    EXPECT_EQ(s->borderTop, 4);
    EXPECT_EQ(Resources::LoadVectorSprite("Art/star"), s);
    EXPECT_EQ(Resources::LoadSprite("Art/star")->vector, nullptr) << "fixed-size loading as before";
}

TEST_F(VectorSprite, BrokenSvgIsLoggedWithItsPath) {
    Write("Art/broken.svg", "<svg><g></g>");
    EXPECT_EQ(Resources::LoadVectorSprite("Art/broken"), nullptr);
    EXPECT_TRUE(Logged({"Art/broken", "not a usable SVG"})) << Errors();
    EXPECT_EQ(Resources::LoadVectorSprite("Art/none"), nullptr);
    EXPECT_TRUE(Logged({"Art/none"})) << Errors();
}

}  // namespace
