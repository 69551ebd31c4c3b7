#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <unistd.h>
#include <array>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/Renderer.h"

namespace eng {
namespace {

using Rgba = std::array<int, 4>;

Rgba PixelAt(const CapturedFrame& f, int x, int y) {
    const uint8_t* p = &f.rgba[(size_t(y) * f.width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

void ExpectNear(Rgba got, Rgba want, int tolerance, const char* what) {
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(got[i], want[i], tolerance) << what << " channel " << i;
}

void Quad(DrawList& list, const TexturePtr& tex, const ClipRect& clip, float x0, float y0, float x1, float y1,
          Color c) {
    const Vec2 pos[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    const Vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    list.AddQuad(tex, clip, pos, uv, c.Packed());
}

// Counts errors while a test runs, with the console kept quiet.
class ErrorCounter {
public:
    ErrorCounter() {
        Log::SetConsoleEnabled(false);
        id_ = Log::AddHook([this](const std::string&, const std::string&, LogType t) {
            if (t == LogType::Error) ++errors;
        });
    }
    ~ErrorCounter() {
        Log::RemoveHook(id_);
        Log::SetConsoleEnabled(true);
    }
    int errors = 0;

private:
    int id_;
};

class RendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        RendererOptions o;
        o.width = 64;
        o.height = 48;
        o.headless = true;
        renderer = Renderer::Create(o);
        ASSERT_NE(renderer, nullptr) << "the offscreen renderer did not start";
    }
    std::unique_ptr<Renderer> renderer;
};

TEST_F(RendererTest, CreatesHeadlessWindowOfScreenSizeAndBecomesCurrent) {
    EXPECT_EQ(Renderer::Current(), renderer.get());
    EXPECT_EQ(renderer->width(), 64);
    EXPECT_EQ(renderer->height(), 48);
    EXPECT_FALSE(renderer->backendName().empty());
    EXPECT_NE(renderer->nativeWindow(), nullptr);
    EXPECT_GT(renderer->maxTextureSize(), 0);
    EXPECT_LE(renderer->maxTextureSize(), 2048);
    {
        ErrorCounter quiet;
        EXPECT_EQ(Renderer::Create({}), nullptr) << "only one live renderer";
        EXPECT_EQ(quiet.errors, 1);
    }
    renderer.reset();
    EXPECT_EQ(Renderer::Current(), nullptr);
}

// 2D drawing never tests depth, so the screen has no depth buffer (2 bytes a pixel).
TEST_F(RendererTest, TheScreenHasNoDepthBuffer) {
    if (renderer->backendName().rfind("opengl", 0) != 0) GTEST_SKIP() << "not drawn with GL";
    int bits = -1;
    ASSERT_EQ(SDL_GL_GetAttribute(SDL_GL_DEPTH_SIZE, &bits), 0) << SDL_GetError();
    EXPECT_EQ(bits, 0);
}

TEST_F(RendererTest, DrawsSolidClippedTranslucentAndTexturedQuads) {
    const uint8_t white[2 * 2 * 4] = {255, 255, 255, 255, 255, 255, 255, 255,
                                      255, 255, 255, 255, 255, 255, 255, 255};
    TexturePtr tex = renderer->CreateTexture(2, 2, white, 8);
    ASSERT_NE(tex, nullptr);

    DrawList list;
    Quad(list, nullptr, {}, 0, 0, 16, 16, {1, 0, 0, 1});                // red
    Quad(list, nullptr, {20, 0, 10, 10}, 20, 0, 40, 20, {0, 1, 0, 1});  // clipped to 20..30 x 0..10
    Quad(list, nullptr, {}, 0, 30, 16, 46, {0, 0, 1, 0.5f});            // half blue over black
    Quad(list, tex, {}, 44, 30, 60, 46, {1, 1, 0, 1});                  // white texture tinted yellow
    ASSERT_EQ(list.commands.size(), 4u);

    renderer->BeginFrame(Color::Black());
    renderer->Draw(list);
    renderer->Finish();
    CapturedFrame frame;
    ASSERT_TRUE(renderer->Capture(frame));
    ASSERT_EQ(frame.width, 64);
    ASSERT_EQ(frame.height, 48);

    ExpectNear(PixelAt(frame, 8, 8), {255, 0, 0, 255}, 1, "red quad");
    ExpectNear(PixelAt(frame, 25, 5), {0, 255, 0, 255}, 1, "inside the clip");
    ExpectNear(PixelAt(frame, 35, 5), {0, 0, 0, 255}, 1, "right of the clip");
    ExpectNear(PixelAt(frame, 25, 15), {0, 0, 0, 255}, 1, "below the clip");
    ExpectNear(PixelAt(frame, 8, 38), {0, 0, 128, 255}, 2, "half-transparent blue");
    ExpectNear(PixelAt(frame, 52, 38), {255, 255, 0, 255}, 1, "tinted texture");
    ExpectNear(PixelAt(frame, 40, 40), {0, 0, 0, 255}, 1, "background");
}

TEST_F(RendererTest, BadCommandsAreSkippedAndTheRestDraws) {
    DrawList list;
    Quad(list, nullptr, {}, 0, 0, 8, 8, {1, 0, 0, 1});
    Quad(list, nullptr, {0, 0, 64, 48}, 10, 0, 18, 8, {0, 1, 0, 1});
    list.indices[6] = 999;                           // the second command points past the vertices
    list.commands.push_back({nullptr, {}, 100, 3});  // past the index array
    ErrorCounter errors;
    renderer->BeginFrame(Color::Black());
    renderer->Draw(list);
    CapturedFrame frame;
    ASSERT_TRUE(renderer->Capture(frame));
    EXPECT_EQ(errors.errors, 2);
    ExpectNear(PixelAt(frame, 4, 4), {255, 0, 0, 255}, 1, "good command");
    ExpectNear(PixelAt(frame, 14, 4), {0, 0, 0, 255}, 1, "skipped command");
}

TEST_F(RendererTest, CreateTextureRejectsBadInput) {
    ErrorCounter errors;
    const uint8_t px[4] = {1, 2, 3, 4};
    EXPECT_EQ(renderer->CreateTexture(0, 1, px, 4), nullptr);
    EXPECT_EQ(renderer->CreateTexture(1, 1, px, 2), nullptr);
    EXPECT_EQ(renderer->CreateTexture(renderer->maxTextureSize() + 1, 1, nullptr, 0), nullptr);
    EXPECT_EQ(errors.errors, 3);
    TexturePtr t = renderer->CreateTexture(1, 1, px, 4);
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(t->Update(px, 4));
    EXPECT_FALSE(t->Update(nullptr, 4));
}

TEST_F(RendererTest, TextureOutlivingItsRendererIsInert) {
    const uint8_t px[4] = {255, 255, 255, 255};
    TexturePtr t = renderer->CreateTexture(1, 1, px, 4);
    ASSERT_NE(t, nullptr);
    renderer.reset();  // SDL frees the texture with the renderer
    ErrorCounter errors;
    EXPECT_FALSE(t->Update(px, 4));
    EXPECT_EQ(errors.errors, 1);
    t.reset();  // must not free it again (ASan checks)

    // A texture of a dead renderer drawn by a new one is skipped, not used.
    RendererOptions o;
    o.width = 16;
    o.height = 16;
    o.headless = true;
    auto second = Renderer::Create(o);
    ASSERT_NE(second, nullptr);
    TexturePtr stale = std::make_shared<Texture>(reinterpret_cast<void*>(0x1), 1, 1);
    DrawList list;
    Quad(list, stale, {}, 0, 0, 8, 8, Color::White());
    second->BeginFrame(Color::Black());
    second->Draw(list);
    EXPECT_EQ(errors.errors, 2);
}

TEST_F(RendererTest, WritePngRoundTripsThroughImgLoad) {
    DrawList list;
    Quad(list, nullptr, {}, 0, 0, 32, 48, {1, 0.5f, 0, 1});
    renderer->BeginFrame({0, 0, 1, 1});
    renderer->Draw(list);
    CapturedFrame frame;
    ASSERT_TRUE(renderer->Capture(frame));

    const auto path =
        (std::filesystem::temp_directory_path() / ("render_roundtrip_" + std::to_string(::getpid()) + ".png"))
            .string();
    ASSERT_TRUE(WritePng(frame, path));
    SDL_Surface* loaded = IMG_Load(path.c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(rgba, nullptr);
    ASSERT_EQ(rgba->w, frame.width);
    ASSERT_EQ(rgba->h, frame.height);
    bool same = true;
    for (int y = 0; y < rgba->h && same; ++y)
        same = std::memcmp(static_cast<uint8_t*>(rgba->pixels) + y * rgba->pitch,
                           &frame.rgba[size_t(y) * frame.width * 4], size_t(frame.width) * 4) == 0;
    SDL_FreeSurface(rgba);
    std::filesystem::remove(path);
    EXPECT_TRUE(same);
    ExpectNear(PixelAt(frame, 10, 10), {255, 128, 0, 255}, 1, "orange");
    ExpectNear(PixelAt(frame, 50, 10), {0, 0, 255, 255}, 1, "clear colour");

    ErrorCounter errors;
    CapturedFrame bad;
    bad.width = 4;
    bad.height = 4;  // no pixels
    EXPECT_FALSE(WritePng(bad, path));
    EXPECT_FALSE(WritePng(frame, "/nonexistent-dir/x.png"));
    EXPECT_EQ(errors.errors, 2);
}

// The software GL driver bins a frame's triangles into megabytes of small blocks and frees them at
// the frame's end; with the renderer open they stay with the process instead of being given back
// and faulted in again next frame. Only glibc's own allocator keeps a heap this way.
TEST_F(RendererTest, AFramesWorthOfSmallBlocksStaysWithTheHeapOnceFreed) {
#if defined(__SANITIZE_ADDRESS__) || !defined(__GLIBC__)
    GTEST_SKIP() << "the allocator is not glibc's";
#else
    std::vector<void*> blocks;
    const char* before = static_cast<const char*>(sbrk(0));
    for (int i = 0; i < 128; ++i) {  // 8 MB in 64 KB blocks, below the size mapped on its own
        blocks.push_back(std::malloc(64 << 10));
        std::memset(blocks.back(), 1, 64 << 10);
    }
    const char* grown = static_cast<const char*>(sbrk(0));
    ASSERT_GE(grown - before, 4 << 20) << "the blocks did not come from the heap's top";
    for (auto it = blocks.rbegin(); it != blocks.rend(); ++it) std::free(*it);
    EXPECT_EQ(static_cast<const char*>(sbrk(0)), grown) << "the heap was given back";
#endif
}

}  // namespace
}  // namespace eng
