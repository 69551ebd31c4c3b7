#pragma once
// The SDL renderer behind every frame: a window on a display, or the offscreen video driver
// without one (the same GPU code path, on Mesa). It draws a DrawList and can read the frame back.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/DrawCuller.h"
#include "engine/render/DrawList.h"
#include "engine/render/Texture.h"

namespace eng {

struct RendererOptions {
    int width = 1080;  // the screen's pixel size: what the game sees as Screen.width / height
    int height = 1920;
    bool headless = false;  // offscreen video driver
    std::string title = "Game";
    bool vsync = false;
    // Largest window on a desktop display; the frame is scaled into it (the screen size stays).
    int maxWindowHeight = 0;  // 0: fit the display
};

struct CapturedFrame {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;  // rows top to bottom
};

class Renderer {
public:
    // The one live renderer, or null before Init / after Shutdown (tests without video).
    static Renderer* Current();
    // Creates the window and renderer (prefers opengles2, then opengl, then software). Returns
    // null, logging why, when SDL video cannot start.
    static std::unique_ptr<Renderer> Create(const RendererOptions& options);
    virtual ~Renderer() = default;

    virtual int width() const = 0;
    virtual int height() const = 0;
    virtual std::string backendName() const = 0;
    virtual void* nativeWindow() const = 0;  // SDL_Window*
    // The screen's pixel size changed (a resized window): drawing is laid out on the new size.
    virtual void Resize(int, int) {}

    // Textures from RGBA (8 bits a channel, straight alpha). Null on failure (logged). The pixels'
    // coverage is measured unless given (measured already on a worker thread).
    virtual TexturePtr CreateTexture(int width, int height, const uint8_t* rgba, int pitch,
                                     const TexelCoverage* coverage = nullptr) = 0;
    // Largest texture side; pictures above it are tiled.
    virtual int maxTextureSize() const = 0;

    virtual void BeginFrame(Color clear) = 0;
    virtual void Draw(const DrawList& list) = 0;
    // Off: every draw of the list is drawn as it is (the naive path the culled one is checked
    // against). On by default.
    virtual void SetCulling(bool) {}
    // What the last Draw left out.
    virtual CullStats lastCull() const { return {}; }
    // Waits for the drawing to finish (reads one pixel back); benchmarks time whole frames this way.
    virtual void Finish() = 0;
    // The frame drawn so far, before Present.
    virtual bool Capture(CapturedFrame& out) = 0;
    virtual void Present() = 0;
};

// Writes a captured frame as PNG; false (logged) on failure.
bool WritePng(const CapturedFrame& frame, const std::string& path);

}  // namespace eng
