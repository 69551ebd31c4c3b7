#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include "ResourceFixture.h"
#include "engine/render/Renderer.h"
#include "engine/resources/SpriteLoader.h"

using namespace eng;

namespace {

// A PNG whose pixel (x, y), counted from the top-left, is (x % 256, y % 256, 7, 255).
void WritePng(const fs::path& file, int w, int h) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(s, nullptr) << SDL_GetError();
    for (int y = 0; y < h; ++y) {
        auto* row = static_cast<uint8_t*>(s->pixels) + y * s->pitch;
        for (int x = 0; x < w; ++x) {
            uint8_t px[4] = {static_cast<uint8_t>(x), static_cast<uint8_t>(y), 7, 255};
            std::copy(px, px + 4, row + x * 4);
        }
    }
    fs::create_directories(file.parent_path());
    ASSERT_EQ(IMG_SavePNG(s, file.string().c_str()), 0) << IMG_GetError();
    SDL_FreeSurface(s);
}

constexpr const char* kSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="20" viewBox="0 0 40 20">)"
    R"(<rect width="40" height="20" fill="#ff0000"/></svg>)";

using SpriteTest = ResourceFixture;

TEST_F(SpriteTest, PngWithoutRendererHasItsSizeBordersAndIsCached) {
    ASSERT_EQ(Renderer::Current(), nullptr);
    WritePng(root_ / "Atlas/UI/panel.png", 30, 20);
    Write("Atlas/UI/panel.json", R"({"border": [1, 2, 3, 4]})");
    SpritePtr s = Resources::LoadSprite("Atlas/UI/panel");
    ASSERT_NE(s, nullptr) << Errors();
    EXPECT_EQ(s->name, "panel");
    EXPECT_EQ(s->path, "Atlas/UI/panel");
    EXPECT_EQ(s->size, (Vec2{30, 20}));
    EXPECT_TRUE(s->tiles.empty());
    EXPECT_TRUE(s->hasBorder());
    EXPECT_EQ(s->borderLeft, 1);
    EXPECT_EQ(s->borderBottom, 2);
    EXPECT_EQ(s->borderRight, 3);
    EXPECT_EQ(s->borderTop, 4);
    EXPECT_EQ(Resources::LoadSprite("Atlas/UI/panel"), s);
    EXPECT_EQ(Resources::LoadSprite("Atlas/UI/panel", 64), s) << "a PNG has one size";
    EXPECT_TRUE(errors_.empty()) << Errors();

    std::weak_ptr<Sprite> weak = s;
    s.reset();
    Resources::UnloadUnused();
    EXPECT_TRUE(weak.expired());
}

TEST_F(SpriteTest, FaultsNameThePath) {
    WritePng(root_ / "Atlas/UI/odd.png", 4, 4);
    Write("Atlas/UI/odd.json", R"({"border": [1, 2]})");
    Write("Atlas/UI/junk.png", "not a picture");
    SpritePtr odd = Resources::LoadSprite("Atlas/UI/odd");
    ASSERT_NE(odd, nullptr);
    EXPECT_FALSE(odd->hasBorder());
    EXPECT_TRUE(Logged({"Atlas/UI/odd.json", "border"})) << Errors();
    EXPECT_EQ(Resources::LoadSprite("Atlas/UI/junk"), nullptr);
    EXPECT_TRUE(Logged({"Atlas/UI/junk"})) << Errors();
    EXPECT_EQ(Resources::LoadSprite("Atlas/UI/none"), nullptr);
    EXPECT_TRUE(Logged({"Atlas/UI/none"})) << Errors();
}

TEST_F(SpriteTest, SvgRastersAtTheAskedSizeOnItsLongerSide) {
    Write("Icons/star.svg", kSvg);
    SpritePtr own = Resources::LoadSprite("Icons/star");
    SpritePtr big = Resources::LoadSprite("Icons/star", 100);
    ASSERT_TRUE(own && big) << Errors();
    EXPECT_EQ(own->size, (Vec2{40, 20}));
    EXPECT_EQ(big->size, (Vec2{100, 50}));
    EXPECT_EQ(Resources::LoadSprite("Icons/star", 100), big);
    EXPECT_NE(own, big);
}

TEST_F(SpriteTest, AtlasHoldsEveryPictureOfTheFolderByName) {
    WritePng(root_ / "Atlas/Main/b.png", 2, 2);
    WritePng(root_ / "Atlas/Main/a.png", 3, 3);
    Write("Atlas/Main/a.json", R"({"border": [1, 1, 1, 1]})");
    Write("Atlas/Main/c.svg", kSvg);
    Write("Atlas/Main/notes.txt", "not a picture");
    AtlasPtr atlas = Resources::LoadAtlas("Atlas/Main");
    ASSERT_NE(atlas, nullptr);
    ASSERT_EQ(atlas->sprites.size(), 3u);
    EXPECT_EQ(atlas->GetSprite("a")->size, (Vec2{3, 3}));
    EXPECT_TRUE(atlas->GetSprite("a")->hasBorder());
    EXPECT_EQ(atlas->GetSprite("c")->size, (Vec2{40, 20}));
    EXPECT_EQ(atlas->GetSprite("b"), Resources::LoadSprite("Atlas/Main/b"));
    EXPECT_EQ(Resources::LoadAtlas("Atlas/Main"), atlas);
    EXPECT_TRUE(errors_.empty()) << Errors();
    EXPECT_EQ(atlas->GetSprite("zz"), nullptr);
    EXPECT_TRUE(Logged({"Atlas/Main", "'zz'"}));
    EXPECT_EQ(Resources::LoadAtlas("Atlas/None"), nullptr);
    EXPECT_TRUE(Logged({"Atlas/None"}));
}

TEST_F(SpriteTest, AManyPictureAtlasLoadsEachOnceAndSkipsABrokenOne) {
    for (int i = 0; i < 40; ++i)
        WritePng(root_ / ("Atlas/Thumbs/" + std::to_string(i) + ".png"), 3 + i % 5, 2);
    Write("Atlas/Thumbs/7.json", R"({"border": [1, 0, 1, 0]})");
    Write("Atlas/Thumbs/junk.png", "not a picture");
    SpritePtr before = Resources::LoadSprite("Atlas/Thumbs/3");
    AtlasPtr atlas = Resources::LoadAtlas("Atlas/Thumbs");
    ASSERT_NE(atlas, nullptr);
    EXPECT_EQ(atlas->sprites.size(), 40u);
    for (int i = 0; i < 40; ++i) {
        SpritePtr s = atlas->GetSprite(std::to_string(i));
        ASSERT_NE(s, nullptr) << i;
        EXPECT_EQ(s->size, (Vec2{static_cast<float>(3 + i % 5), 2})) << i;
        EXPECT_EQ(s->path, "Atlas/Thumbs/" + std::to_string(i));
        EXPECT_EQ(Resources::LoadSprite(s->path), s) << "one copy, in the cache";
    }
    EXPECT_EQ(atlas->GetSprite("3"), before) << "a sprite loaded before is reused";
    EXPECT_TRUE(atlas->GetSprite("7")->hasBorder());
    EXPECT_TRUE(Logged({"Atlas/Thumbs/junk", "cannot decode"})) << Errors();
}

// A screen that shows a few pictures of a folder loads those and no others, in the order asked.
TEST_F(SpriteTest, ManyPicturesLoadTogetherAndOnlyThoseAskedFor) {
    for (int i = 0; i < 12; ++i) WritePng(root_ / ("Atlas/Thumbs/" + std::to_string(i) + ".png"), 2 + i, 2);
    Write("Atlas/Thumbs/4.json", R"({"border": [1, 0, 1, 0]})");
    SpritePtr before = Resources::LoadSprite("Atlas/Thumbs/9");
    const std::vector<std::string> asked{"Atlas/Thumbs/4", "Atlas/Thumbs/9", "Atlas/Thumbs/none",
                                         "Atlas/Thumbs/1", "Atlas/Thumbs/4"};
    std::vector<SpritePtr> got = Resources::LoadSprites(asked);
    ASSERT_EQ(got.size(), asked.size());
    EXPECT_EQ(got[0]->size, (Vec2{6, 2}));
    EXPECT_TRUE(got[0]->hasBorder());
    EXPECT_EQ(got[1], before) << "one loaded before is reused";
    EXPECT_EQ(got[2], nullptr);
    EXPECT_TRUE(Logged({"Atlas/Thumbs/none"})) << Errors();
    EXPECT_EQ(got[3]->size, (Vec2{3, 2}));
    EXPECT_EQ(got[4], got[0]) << "asked twice, loaded once";
    EXPECT_EQ(Resources::LoadSprite("Atlas/Thumbs/1"), got[3]) << "in LoadSprite's cache";
    for (int i : {0, 2, 3, 5, 11})
        EXPECT_FALSE(Resources::IsSpriteLoaded("Atlas/Thumbs/" + std::to_string(i))) << i;
}

// Checks that every tile it is given holds the right part of the picture written by WritePng's
// pattern (rgba passed in directly).
class FakeRenderer final : public Renderer {
public:
    int limit = 4;
    bool fail = false;
    std::vector<std::pair<int, int>> firstPixels;  // (x, y) of each tile's top-left pixel
    bool contentsOk = true;
    int width() const override { return 0; }
    int height() const override { return 0; }
    std::string backendName() const override { return "fake"; }
    void* nativeWindow() const override { return nullptr; }
    TexturePtr CreateTexture(int w, int h, const uint8_t* rgba, int pitch, const TexelCoverage*) override {
        if (fail) return nullptr;
        int x0 = rgba[0], y0 = rgba[1];
        firstPixels.emplace_back(x0, y0);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const uint8_t* p = rgba + y * pitch + x * 4;
                contentsOk = contentsOk && p[0] == x0 + x && p[1] == y0 + y;
            }
        return std::make_shared<Texture>(nullptr, w, h);
    }
    int maxTextureSize() const override { return limit; }
    void BeginFrame(Color) override {}
    void Draw(const DrawList&) override {}
    void Finish() override {}
    bool Capture(CapturedFrame&) override { return false; }
    void Present() override {}
};

TEST_F(SpriteTest, TilesCutThePictureAtTheTextureLimit) {
    const int w = 6, h = 5, pitch = w * 4 + 8;  // a padded pitch, as surfaces may have
    std::vector<uint8_t> px(static_cast<size_t>(pitch * h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            px[static_cast<size_t>(y * pitch + x * 4)] = static_cast<uint8_t>(x);
            px[static_cast<size_t>(y * pitch + x * 4 + 1)] = static_cast<uint8_t>(y);
        }
    FakeRenderer fake;
    auto tiles = SpriteLoader::MakeTiles(fake, w, h, px.data(), pitch, "Test/pic");
    ASSERT_EQ(tiles.size(), 4u);
    EXPECT_TRUE(fake.contentsOk);
    EXPECT_EQ(fake.firstPixels, (std::vector<std::pair<int, int>>{{0, 0}, {4, 0}, {0, 4}, {4, 4}}));
    // dest has y up: the picture's top rows are the top tiles.
    EXPECT_EQ(tiles[0].dest, (Rect{0, 1, 4, 4}));
    EXPECT_EQ(tiles[1].dest, (Rect{4, 1, 2, 4}));
    EXPECT_EQ(tiles[2].dest, (Rect{0, 0, 4, 1}));
    EXPECT_EQ(tiles[3].dest, (Rect{4, 0, 2, 1}));
    EXPECT_EQ(tiles[3].source, (Rect{0, 0, 2, 1}));

    fake.fail = true;
    EXPECT_TRUE(SpriteLoader::MakeTiles(fake, w, h, px.data(), pitch, "Test/pic").empty());
    EXPECT_TRUE(Logged({"Test/pic", "texture"})) << Errors();
}

TEST_F(SpriteTest, OffscreenRendererTilesAPictureLargerThanItsLimit) {
    RendererOptions opt;
    opt.width = 64;
    opt.height = 64;
    opt.headless = true;
    auto renderer = Renderer::Create(opt);
    if (!renderer) GTEST_SKIP() << "no offscreen video: " << Errors();
    const int limit = renderer->maxTextureSize();
    ASSERT_GT(limit, 0);
    WritePng(root_ / "Big/wide.png", limit + 3, 5);
    WritePng(root_ / "Big/small.png", 8, 4);

    SpritePtr small = Resources::LoadSprite("Big/small");
    ASSERT_NE(small, nullptr) << Errors();
    ASSERT_EQ(small->tiles.size(), 1u);
    EXPECT_EQ(small->tiles[0].texture->width(), 8);
    EXPECT_EQ(small->tiles[0].dest, (Rect{0, 0, 8, 4}));

    SpritePtr wide = Resources::LoadSprite("Big/wide");
    ASSERT_NE(wide, nullptr) << Errors();
    EXPECT_EQ(wide->size, (Vec2{static_cast<float>(limit + 3), 5}));
    ASSERT_EQ(wide->tiles.size(), 2u);
    EXPECT_EQ(wide->tiles[0].dest, (Rect{0, 0, static_cast<float>(limit), 5}));
    EXPECT_EQ(wide->tiles[1].dest, (Rect{static_cast<float>(limit), 0, 3, 5}));
    EXPECT_EQ(wide->tiles[1].texture->width(), 3);
    EXPECT_TRUE(errors_.empty()) << Errors();
    Resources::Clear();  // textures go before their renderer
}

}  // namespace
