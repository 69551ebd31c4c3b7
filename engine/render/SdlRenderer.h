#pragma once
// Renderer over SDL_Renderer: a window (or the offscreen driver's hidden one) drawn with
// SDL_RenderGeometry. SDL types stay behind opaque pointers so this header stays light.
#include <optional>
#include <vector>

#include "engine/render/DrawCuller.h"
#include "engine/render/Renderer.h"
#include "engine/render/WindowFit.h"

struct SDL_Window;
struct SDL_Renderer;

namespace eng {

class SdlRenderer final : public Renderer {
public:
    // Starts SDL video and opens the window; check ok() afterwards (the reason is logged).
    explicit SdlRenderer(const RendererOptions& options);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    bool ok() const { return renderer_ != nullptr; }
    bool headless() const { return headless_; }

    int width() const override { return width_; }
    int height() const override { return height_; }
    std::string backendName() const override { return backend_; }
    void* nativeWindow() const override { return window_; }
    void Resize(int width, int height) override;

    TexturePtr CreateTexture(int width, int height, const uint8_t* rgba, int pitch,
                             const TexelCoverage* coverage = nullptr) override;
    int maxTextureSize() const override { return maxTextureSize_; }

    void BeginFrame(Color clear) override;
    void Draw(const DrawList& list) override;
    void SetCulling(bool on) override { culling_ = on; }
    CullStats lastCull() const override { return culler_.stats(); }
    void Finish() override;
    bool Capture(CapturedFrame& out) override;
    void Present() override;

private:
    bool Open(const RendererOptions& options);
    bool CreateSdlRenderer(bool vsync);
    // The window's place on a display's usable area (its bounds when that is not known), or none.
    std::optional<WindowRect> FitOnDisplay(int display, const WindowFrame& frame, int maxHeight) const;
    void FitFrameOnDisplay(int maxHeight);
    void SetClip(const ClipRect& clip);

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    bool videoStarted_ = false;
    bool headless_ = false;
    void (*glFinish_)() = nullptr;  // headless GL only: see Open
    int width_ = 0, height_ = 0;
    int maxTextureSize_ = 2048;
    std::string backend_;
    ClipRect clip_;
    bool clipKnown_ = false;  // clip_ matches the SDL state
    std::vector<int> scratchIndices_;
    bool culling_ = true;
    DrawCuller culler_;
    DrawList culled_;
    uint32_t clearColor_ = 0;
    bool drawnSinceClear_ = true;  // the clear colour is not known to be on every pixel
    void DrawCommands(const DrawList& list);
    void ReportMalformed(const DrawList& list);
};

}  // namespace eng
