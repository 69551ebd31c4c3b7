// Vector sprites drawn through a real renderer: raster sizes, sharing, zooming, memory, sharpness.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "engine/resources/RasterCache.h"
#include "engine/resources/Resources.h"
#include "engine/ui/ImageRaster.h"
#include "engine/ui/RectMask.h"
#include "tests/engine/ui/VisFixture.h"

namespace eng::vis {
namespace {

namespace fs = std::filesystem;

constexpr Color kClear{1, 0, 1, 1};  // magenta: what missing art would show

// A content folder with an emoji-sized dot and a board-sized picture: white, black left of
// x = 541.3 (off the pixel grid of any raster), a 1080 x 1300 picture as levels have.
class VisVector : public VisScene {
protected:
    void SetUp() override {
        VisScene::SetUp();
        RendererOptions opt;
        opt.headless = true;
        renderer = Renderer::Create(opt);
        if (!renderer) GTEST_SKIP() << "no offscreen video";
        root = fs::temp_directory_path() /
               ("vis_vector_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
        fs::create_directories(root / "Art");
        Write("Art/dot.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 32 32">)"
                             R"(<circle cx="16" cy="16" r="15" fill="#2060ff"/></svg>)");
        Write("Art/edge.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="1080" height="1300">)"
                              R"(<rect width="1080" height="1300" fill="#ffffff"/>)"
                              R"(<rect width="541.3" height="1300" fill="#000000"/></svg>)");
        Write("Art/broken.svg", "<svg><g>no size</g>");
        Resources::SetRoot(root);
        hook = Log::AddHook([this](const std::string& m, const std::string&, LogType t) {
            if (t == LogType::Error) errors += m + "\n";
        });
        canvas = MakeCanvas("Canvas");
        // The board's window: 1080 x 1300 in the middle of the screen, the picture inside it.
        window = Box("window", canvas, {0, 0}, {1080, 1300});
        window->AddComponent<RectMask>();
        picture = Box("picture", window, {0, 0}, {1080, 1300});
    }
    void TearDown() override {
        if (!renderer) return;
        Log::RemoveHook(hook);
        RasterCache::Instance().SetBudget(RasterCache::kIdleBudget, RasterCache::kUploadBudget);
        RasterCache::Instance().SetCropTiles(true);
        scene.Clear();
        Resources::Clear();
        Resources::SetRoot(HF_SOURCE_CONTENT_DIR);
        fs::remove_all(root);
    }
    void Write(const char* rel, const std::string& text) { std::ofstream(root / rel) << text; }

    Image* Vector(const char* name, GameObject* parent, const char* sprite, Vec2 pos, Vec2 size) {
        Image* img = ImageBox(name, parent, pos, size);
        img->sprite = Resources::LoadVectorSprite(sprite);
        EXPECT_NE(img->sprite, nullptr) << errors;
        return img;
    }
    // One frame as the program draws it, read back when out is given.
    void Draw(CapturedFrame* out = nullptr) {
        ui.Layout();
        renderer->BeginFrame(kClear);
        renderer->Draw(ui.BuildDrawList());
        if (out) {
            ASSERT_TRUE(renderer->Capture(*out));
        }
        renderer->Present();
    }
    // Frames until no raster is on its way.
    void Settle() {
        for (int i = 0; i < 2000 && (i < 2 || RasterCache::Instance().pendingCount() > 0); ++i) Draw();
        Draw();
    }
    void Zoom(float zoom) { picture->transform().localScale = {zoom, zoom, 1}; }

    std::unique_ptr<Renderer> renderer;
    fs::path root;
    int hook = 0;
    std::string errors;
    GameObject* canvas = nullptr;
    GameObject* window = nullptr;
    GameObject* picture = nullptr;
};

const uint8_t* Pixel(const CapturedFrame& f, int x, int y) {
    return &f.rgba[(static_cast<size_t>(y) * f.width + x) * 4];
}

bool IsClear(const uint8_t* p) {
    return p[0] > 200 && p[1] < 60 && p[2] > 200;
}

// Pixels along row y, within 40 of x, neither nearly black nor nearly white: the edge's width.
int EdgeWidth(const CapturedFrame& f, int x, int y) {
    int n = 0;
    for (int i = x - 40; i <= x + 40; ++i) n += Pixel(f, i, y)[0] > 25 && Pixel(f, i, y)[0] < 230;
    return n;
}

TEST_F(VisVector, RasterFollowsTheDrawnSizeInSteps) {
    Image* dot = Vector("dot", picture, "Art/dot", {0, 0}, {200, 200});
    Draw();
    ASSERT_NE(dot->raster(), nullptr);
    const int step = RasterLevel::Bucket(200);
    EXPECT_GE(step, 200);
    EXPECT_EQ(dot->raster()->baseSize(), step) << "drawn 200 px: not the picture's own 32";
    ASSERT_EQ(dot->raster()->tiles().size(), 1u);
    const TexturePtr first = dot->raster()->tiles()[0].texture;
    EXPECT_EQ(first->width(), step);

    dot->transform().sizeDelta = {static_cast<float>(step) - 2, static_cast<float>(step) - 2};
    Settle();
    EXPECT_EQ(dot->raster()->tiles()[0].texture, first) << "within the same step: no new raster";
    EXPECT_EQ(dot->raster()->sharpSize(), 0);

    // The same rect on a half-size screen is drawn at half the pixels.
    SetScreen(540, 960);
    Image* small = Vector("small", picture, "Art/dot", {300, 0}, {200, 200});
    Draw();
    EXPECT_EQ(small->raster()->baseSize(), RasterLevel::Bucket(100));
    EXPECT_TRUE(errors.empty()) << errors;
}

TEST_F(VisVector, ImagesOfOnePictureShareARaster) {
    Image* a = Vector("a", picture, "Art/dot", {-300, 0}, {200, 200});
    Image* b = Vector("b", picture, "Art/dot", {0, 0}, {210, 210});
    Image* c = Vector("c", picture, "Art/dot", {300, 0}, {100, 100});
    Draw();
    ASSERT_FALSE(a->raster()->tiles().empty());
    ASSERT_FALSE(b->raster()->tiles().empty());
    EXPECT_EQ(a->raster()->tiles()[0].texture, b->raster()->tiles()[0].texture);
    EXPECT_NE(a->raster()->tiles()[0].texture, c->raster()->tiles()[0].texture) << "another step";
}

TEST_F(VisVector, ZoomingInSwapsInSharperArtWithoutAFrameMissingIt) {
    Image* board = Vector("board", picture, "Art/edge", {0, 0}, {1080, 1300});
    Image* dot = Vector("dot", picture, "Art/dot", {-100, 0}, {60, 60});
    CapturedFrame f;
    Draw(&f);
    const int base = dot->raster()->baseSize();
    int framesWithOlderArt = 0;
    for (int i = 0; i <= 40; ++i) {
        Zoom(std::pow(4.f, i / 40.f));
        Draw(&f);
        // The dot sits at the window's centre less 100 units, scaled; the edge at 541.3 units.
        float zoom = picture->transform().localScale.x;
        int cy = 960, dotX = static_cast<int>(540 - 100 * zoom), edgeX = static_cast<int>(540 + 1.3f * zoom);
        for (auto [x, y] :
             {std::pair{dotX, cy}, std::pair{edgeX - 12, cy + 300}, std::pair{edgeX + 12, cy - 300}}) {
            ASSERT_FALSE(IsClear(Pixel(f, x, y))) << "frame " << i << " at " << x << "," << y;
        }
        EXPECT_LT(Pixel(f, dotX, cy)[0], 100) << "the dot is blue, frame " << i;
        EXPECT_LT(Pixel(f, edgeX - 12, cy + 300)[0], 40) << "black left of the edge, frame " << i;
        EXPECT_GT(Pixel(f, edgeX + 12, cy - 300)[0], 215) << "white right of it, frame " << i;
        framesWithOlderArt += dot->raster()->sharpSize() < dot->raster()->wantedSize();
    }
    EXPECT_GT(framesWithOlderArt, 0) << "sharper art arrives after the zoom asks for it";
    Settle();
    EXPECT_EQ(dot->raster()->sharpSize(), RasterLevel::Bucket(60 * 4));
    EXPECT_GT(dot->raster()->sharpSize(), base);
    EXPECT_EQ(board->raster()->sharpSize(), RasterLevel::Bucket(1300 * 4));
    EXPECT_TRUE(errors.empty()) << errors;
}

TEST_F(VisVector, AVisibleTileAtZoomSixIsSharp) {
    Image* board = Vector("board", picture, "Art/edge", {0, 0}, {1080, 1300});
    Draw();
    Zoom(6);
    CapturedFrame blurred, sharp;
    Draw(&blurred);  // the first raster, magnified
    Settle();
    Draw(&sharp);
    const int edgeX = static_cast<int>(540 + 1.3f * 6);
    EXPECT_GE(EdgeWidth(blurred, edgeX, 960), 4) << "a 1312 px raster drawn 6 times larger";
    EXPECT_LE(EdgeWidth(sharp, edgeX, 960), 2) << "drawn at its size";
    EXPECT_LE(EdgeWidth(sharp, edgeX, 400), 2) << "near the window's top as well";
    // Only the tiles in the window: a 7800 px tall raster would be about 200 MB.
    size_t bytes = 0;
    for (const SpriteTile& t : board->raster()->tiles()) {
        EXPECT_LE(t.texture->width(), renderer->maxTextureSize());
        if (t.source.width == t.texture->width())
            bytes += size_t(t.texture->width()) * t.texture->height() * 4;
    }
    EXPECT_LT(bytes, 32u << 20);
}

TEST_F(VisVector, OnlyImagesOnScreenAskForSharperArt) {
    Image* inside = Vector("inside", picture, "Art/dot", {0, 0}, {100, 100});
    Image* outside = Vector("outside", picture, "Art/dot", {480, 600}, {100, 100});  // a corner
    Draw();
    Zoom(5);
    Settle();
    EXPECT_GT(inside->raster()->sharpSize(), inside->raster()->baseSize())
        << errors << RasterCache::Instance().pendingCount();
    EXPECT_GT(outside->raster()->wantedSize(), outside->raster()->baseSize());
    EXPECT_EQ(outside->raster()->sharpSize(), 0) << "clipped away by the window";
    EXPECT_FALSE(outside->raster()->tiles().empty()) << "it keeps its first raster for when it comes back";
}

TEST_F(VisVector, ZoomingOutReleasesMemoryWithinTheBudget) {
    RasterCache& cache = RasterCache::Instance();
    const size_t budget = 1u << 20;
    cache.SetBudget(budget, 4u << 20);
    Vector("board", picture, "Art/edge", {0, 0}, {1080, 1300});
    for (int i = 0; i < 6; ++i) Vector("dot", picture, "Art/dot", {i * 40.f - 100, 20}, {120, 120});
    Settle();
    const size_t atOne = cache.bytes();
    Zoom(6);
    Settle();
    const size_t atSix = cache.bytes();
    EXPECT_GT(atSix, atOne + 2 * budget);
    Zoom(1);
    Settle();
    EXPECT_LE(cache.idleBytes(), budget);
    EXPECT_LE(cache.bytes(), atOne + budget);
}

// A zoom to 6 and a pan across the board, twice: with room for spare tiles, and with a total
// budget below what the images hold. Over the budget no tile that nothing holds is kept once the
// view rests, the art still comes sharp (a tile on its way to its image is not spare), and the
// cache never kept as much as with room.
TEST_F(VisVector, OverTheTotalBudgetTheCacheKeepsNoSpareTiles) {
    RasterCache& cache = RasterCache::Instance();
    Image* board = Vector("board", picture, "Art/edge", {0, 0}, {1080, 1300});
    for (int i = 0; i < 6; ++i) Vector("dot", picture, "Art/dot", {i * 40.f - 100, 20}, {120, 120});
    Settle();
    struct Run {
        size_t mostBytes = 0, spareAtRest = 0;
        int sharp = 0;
    };
    auto zoomAndPan = [&](size_t total) {
        Run run;
        cache.SetBudget(RasterCache::kIdleBudget, 4u << 20, total);
        auto frame = [&] {
            Draw();
            run.mostBytes = std::max(run.mostBytes, cache.bytes());
        };
        for (int i = 0; i <= 30; ++i) {
            Zoom(std::pow(6.f, i / 30.f));
            frame();
        }
        for (int i = 0; i <= 30; ++i) {
            picture->transform().anchoredPosition = {i * 80.f, i * -40.f};
            frame();
        }
        Settle();
        run.spareAtRest = cache.spareBytes();
        run.sharp = board->raster()->sharpSize();
        Zoom(1);
        picture->transform().anchoredPosition = {0, 0};
        Settle();
        return run;
    };
    const Run roomy = zoomAndPan(size_t{1} << 30);
    const Run tight = zoomAndPan(1u << 20);
    const int wanted = RasterLevel::Bucket(1300 * 6);
    EXPECT_EQ(roomy.sharp, wanted);
    EXPECT_EQ(tight.sharp, wanted) << "the sharp tiles were dropped on their way to the board";
    EXPECT_GT(roomy.spareAtRest, 0u) << "with room, tiles of the sizes passed through stay";
    EXPECT_EQ(tight.spareAtRest, 0u);
    EXPECT_LT(tight.mostBytes, roomy.mostBytes);
    EXPECT_TRUE(errors.empty()) << errors;
}

// A board mostly empty at zoom 4: a disc, a thin slanted line and a translucent ellipse about its
// middle. Zoomed tiles keep only the texels that show: tiles where nothing shows make no texture,
// the rest fewer texels, and not a pixel of the picture changes.
TEST_F(VisVector, ZoomedTilesKeepOnlyWhatShowsAndThePictureStaysTheSame) {
    Write("Art/sparse.svg",
          R"(<svg xmlns="http://www.w3.org/2000/svg" width="1080" height="1300">)"
          R"(<circle cx="540" cy="650" r="60" fill="#d03020"/>)"
          R"(<line x1="470" y1="560" x2="610" y2="740" stroke="#102080" stroke-width="3"/>)"
          R"(<ellipse cx="600" cy="700" rx="40" ry="20" fill="#20a040" fill-opacity="0.5"/>)"
          R"(</svg>)");
    RasterCache& cache = RasterCache::Instance();
    struct Zoomed {
        CapturedFrame frame;
        size_t texels = 0, tiles = 0;
    };
    auto zoomed = [&](bool crop, Zoomed& z) {
        cache.Clear();
        cache.SetCropTiles(crop);
        GameObject* box = Box(crop ? "cropped" : "whole", picture, {0, 0}, {1080, 1300});
        Image* img = box->AddComponent<Image>();
        img->sprite = Resources::LoadVectorSprite("Art/sparse");
        ASSERT_NE(img->sprite, nullptr) << errors;
        Zoom(1);
        Settle();
        std::set<const Texture*> base;  // the first raster, under the sharp tiles off screen
        for (const SpriteTile& t : img->raster()->tiles()) base.insert(t.texture.get());
        Zoom(4);
        Settle();
        Draw(&z.frame);
        ASSERT_EQ(img->raster()->sharpSize(), RasterLevel::Bucket(1300 * 4));
        for (const SpriteTile& t : img->raster()->tiles()) {
            ASSERT_NE(t.texture, nullptr);
            if (base.count(t.texture.get())) continue;
            z.texels += static_cast<size_t>(t.texture->width()) * t.texture->height();
            ++z.tiles;
        }
        GameObject::Destroy(box);
        Draw();
    };
    Zoomed whole, cropped;
    zoomed(false, whole);
    zoomed(true, cropped);
    ASSERT_EQ(whole.frame.rgba.size(), cropped.frame.rgba.size());
    int worst = 0;
    for (size_t i = 0; i < whole.frame.rgba.size(); ++i)
        worst = std::max(worst, std::abs(whole.frame.rgba[i] - cropped.frame.rgba[i]));
    EXPECT_LE(worst, 1) << "the picture changed";
    EXPECT_LT(cropped.tiles, whole.tiles) << "wholly transparent tiles make no texture";
    EXPECT_LT(cropped.texels * 2, whole.texels) << "what shows is a small part of the view";
    // The disc beside the line is drawn, and the empty corner is the clear colour.
    EXPECT_GT(Pixel(cropped.frame, 660, 880)[0], 180);
    EXPECT_TRUE(IsClear(Pixel(cropped.frame, 100, 400)));
    EXPECT_TRUE(errors.empty()) << errors;
}

TEST_F(VisVector, BrokenSvgIsLoggedNotACrash) {
    Write("board.json", R"({"components": [{"type": "Image", "sprite": "Art/broken"}]})");
    fs::create_directories(root / "Prefabs");
    fs::rename(root / "board.json", root / "Prefabs/Board.json");
    GameObject* g = Resources::Instantiate("Prefabs/Board", picture);
    ASSERT_NE(g, nullptr) << errors;
    EXPECT_EQ(g->GetComponent<Image>()->sprite, nullptr);
    EXPECT_NE(errors.find("Art/broken"), std::string::npos) << errors;
    EXPECT_NE(errors.find("not a usable SVG"), std::string::npos) << errors;
    Draw();
}

}  // namespace
}  // namespace eng::vis
