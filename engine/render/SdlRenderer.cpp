#include "engine/render/SdlRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "engine/render/FrameHeap.h"
#include "engine/render/GlDriverPin.h"
#include "engine/render/TextureRegistry.h"
#include "engine/render/WindowFit.h"

namespace eng {

// DrawList vertices go to SDL unconverted.
static_assert(sizeof(Vertex) == sizeof(SDL_Vertex));
static_assert(offsetof(Vertex, x) == offsetof(SDL_Vertex, position.x));
static_assert(offsetof(Vertex, y) == offsetof(SDL_Vertex, position.y));
static_assert(offsetof(Vertex, r) == offsetof(SDL_Vertex, color.r));
static_assert(offsetof(Vertex, a) == offsetof(SDL_Vertex, color.a));
static_assert(offsetof(Vertex, u) == offsetof(SDL_Vertex, tex_coord.x));
static_assert(offsetof(Vertex, v) == offsetof(SDL_Vertex, tex_coord.y));

namespace {

constexpr int kPhoneTextureLimit = 2048;
SdlRenderer* gCurrent = nullptr;

std::string SdlError(const char* what) {
    return std::string(what) + ": " + SDL_GetError();
}

int DriverIndex(const char* name) {
    int n = SDL_GetNumRenderDrivers();
    for (int i = 0; i < n; ++i) {
        SDL_RendererInfo info;
        if (SDL_GetRenderDriverInfo(i, &info) == 0 && SDL_strcasecmp(info.name, name) == 0) return i;
    }
    return -1;
}

// The vertex span [lo, hi] a command draws from; false, logged, when its indices leave the list or
// point outside its vertices.
bool VertexSpan(const DrawList& list, const DrawCommand& cmd, int& lo, int& hi) {
    const auto nIndices = list.indices.size();
    const auto nVertices = static_cast<long long>(list.vertices.size());
    if (cmd.indexCount % 3 != 0 || cmd.firstIndex > nIndices || cmd.indexCount > nIndices - cmd.firstIndex) {
        Log::Error("SdlRenderer::Draw: command indices " + std::to_string(cmd.firstIndex) + "+" +
                   std::to_string(cmd.indexCount) + " outside the list's " + std::to_string(nIndices));
        return false;
    }
    const int* idx = list.indices.data() + cmd.firstIndex;
    auto [first, last] = std::minmax_element(idx, idx + cmd.indexCount);
    if (*first < 0 || *last >= nVertices) {
        Log::Error("SdlRenderer::Draw: index " + std::to_string(*first < 0 ? *first : *last) + " outside " +
                   std::to_string(nVertices) + " vertices");
        return false;
    }
    lo = *first;
    hi = *last;
    return true;
}

}  // namespace

Renderer* Renderer::Current() {
    return gCurrent;
}

std::unique_ptr<Renderer> Renderer::Create(const RendererOptions& options) {
    if (gCurrent) {
        Log::Error("Renderer::Create: a renderer is already live");
        return nullptr;
    }
    auto r = std::make_unique<SdlRenderer>(options);
    if (!r->ok()) return nullptr;
    return r;
}

SdlRenderer::SdlRenderer(const RendererOptions& options) {
    if (!Open(options)) {
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (window_) SDL_DestroyWindow(window_);
        renderer_ = nullptr;
        window_ = nullptr;
        return;
    }
    if (!gCurrent) gCurrent = this;
}

SdlRenderer::~SdlRenderer() {
    if (gCurrent == this) gCurrent = nullptr;
    // SDL_DestroyRenderer frees every texture it made; holders left over must not free them again.
    TextureRegistry::Clear();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

std::optional<WindowRect> SdlRenderer::FitOnDisplay(int display, const WindowFrame& frame,
                                                    int maxHeight) const {
    SDL_Rect b;
    if (SDL_GetDisplayUsableBounds(display, &b) != 0 && SDL_GetDisplayBounds(display, &b) != 0) return {};
    if (b.w <= 0 || b.h <= 0) return {};
    WindowRect usable{b.x, b.y, b.w, b.h};
    // A cap on the height (a benchmark's window) is a smaller area centred in the usable one.
    if (maxHeight > 0 && maxHeight < usable.h - frame.top - frame.bottom) {
        usable.y += (usable.h - frame.top - frame.bottom - maxHeight) / 2;
        usable.h = maxHeight + frame.top + frame.bottom;
    }
    return FitWindow(width_, height_, usable, frame);
}

// The window's frame (title bar, borders) is known once the window is shown: the window is sized and
// placed again so that the frame, not only the picture, stays inside the usable area.
void SdlRenderer::FitFrameOnDisplay(int maxHeight) {
    // A window manager frames a new window within a few milliseconds of its showing; no sides at all
    // after that is a display without one (or one that does not say), and room for a title bar
    // stays kept.
    WindowFrame frame;
    for (int tries = 0; tries < 20 && !frame.known; ++tries) {
        if (tries > 0) {
            SDL_Delay(5);
            SDL_PumpEvents();  // the frame's sides arrive as an event; the queue keeps what is read
        }
        if (SDL_GetWindowBordersSize(window_, &frame.top, &frame.left, &frame.bottom, &frame.right) != 0)
            return;
        frame.known = frame.top > 0 || frame.left > 0 || frame.bottom > 0 || frame.right > 0;
    }
    const int display = SDL_GetWindowDisplayIndex(window_);
    const auto at = FitOnDisplay(display < 0 ? 0 : display, frame, maxHeight);
    if (!at) return;
    int x = 0, y = 0, w = 0, h = 0;
    SDL_GetWindowPosition(window_, &x, &y);
    SDL_GetWindowSize(window_, &w, &h);
    if (w != at->w || h != at->h) SDL_SetWindowSize(window_, at->w, at->h);
    if (x != at->x || y != at->y) SDL_SetWindowPosition(window_, at->x, at->y);
}

bool SdlRenderer::Open(const RendererOptions& options) {
    if (options.width <= 0 || options.height <= 0) {
        Log::Error("SdlRenderer: bad screen size " + std::to_string(options.width) + "x" +
                   std::to_string(options.height));
        return false;
    }
    width_ = options.width;
    height_ = options.height;
    const bool noDisplay = !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY");
    if ((options.headless || noDisplay) && !std::getenv("SDL_VIDEODRIVER"))
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log::Error(SdlError("SdlRenderer: SDL video did not start"));
        return false;
    }
    videoStarted_ = true;
    const char* driver = SDL_GetCurrentVideoDriver();
    headless_ = options.headless || (driver && SDL_strcmp(driver, "offscreen") == 0);

    int winW = width_, winH = height_;
    int winX = SDL_WINDOWPOS_CENTERED, winY = SDL_WINDOWPOS_CENTERED;
    Uint32 flags = SDL_WINDOW_OPENGL;
    if (headless_) {
        flags |= SDL_WINDOW_HIDDEN;
    } else {
        flags |= SDL_WINDOW_RESIZABLE;
#if defined(__EMSCRIPTEN__)
        // Fit the display, keeping the proportions; the logical size keeps screen pixels everywhere.
        double scale = 1;
        SDL_Rect usable;
        if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0)
            scale = std::min({scale, usable.w / double(width_), usable.h * 0.92 / height_});
        if (options.maxWindowHeight > 0) scale = std::min(scale, options.maxWindowHeight / double(height_));
        winW = std::max(1, int(width_ * scale));
        winH = std::max(1, int(height_ * scale));
        // The page's canvas at the device's pixels, not its CSS pixels: sharp on a phone.
        flags |= SDL_WINDOW_ALLOW_HIGHDPI;
#else
        // Inside the display's usable area with room for a title bar; placed again below once the
        // frame's real sides are known. The logical size keeps screen pixels everywhere.
        if (const auto at = FitOnDisplay(0, {}, options.maxWindowHeight)) {
            winX = at->x;
            winY = at->y;
            winW = at->w;
            winH = at->h;
        }
#endif
    }
    // Ask for the GLES 2 context the preferred renderer wants up front: otherwise that renderer
    // recreates the window and the GL driver is loaded a second time (tens of milliseconds at start).
    if (DriverIndex("opengles2") >= 0) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    }
    // 2D drawing never tests depth: without a depth buffer the screen costs 2 bytes a pixel less.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    window_ = SDL_CreateWindow(options.title.c_str(), winX, winY, winW, winH, flags);
    if (!window_) {
        // Without GL the software renderer still works.
        window_ = SDL_CreateWindow(options.title.c_str(), winX, winY, winW, winH, flags & ~SDL_WINDOW_OPENGL);
    }
    if (!window_) {
        Log::Error(SdlError("SdlRenderer: SDL_CreateWindow failed"));
        return false;
    }
#if !defined(__EMSCRIPTEN__)
    if (!headless_) FitFrameOnDisplay(options.maxWindowHeight);
#endif
    // The GL window loaded the driver; the GLES renderer may recreate the window and reload it.
    PinGlDriver();
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    if (!CreateSdlRenderer(options.vsync)) return false;

    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer_, &info) == 0) {
        backend_ = info.name ? info.name : "";
        int side = std::min(info.max_texture_width, info.max_texture_height);
        maxTextureSize_ = side > 0 ? std::min(side, kPhoneTextureLimit) : kPhoneTextureLimit;
    }
    // Offscreen, presenting swaps nothing, so Mesa never ends a frame and keeps every frame's
    // commands (about a megabyte a frame): finish each frame at present as a display's swap would.
    if (headless_ && backend_.rfind("opengl", 0) == 0)
        glFinish_ = reinterpret_cast<void (*)()>(SDL_GL_GetProcAddress("glFinish"));
    if (SDL_RenderSetLogicalSize(renderer_, width_, height_) != 0)
        Log::Error(SdlError("SdlRenderer: SDL_RenderSetLogicalSize failed"));
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    PinGlDriver();
    KeepFrameMemory();
    return true;
}

bool SdlRenderer::CreateSdlRenderer(bool vsync) {
    const Uint32 flags = vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
    std::string tried;
    for (const char* name : {"opengles2", "opengl", "software"}) {
        int index = DriverIndex(name);
        if (index < 0) {
            tried += std::string(" ") + name + " (not built in)";
            continue;
        }
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, name);
        renderer_ = SDL_CreateRenderer(window_, index, flags);
        if (renderer_) return true;
        tried += std::string(" ") + name + " (" + SDL_GetError() + ")";
    }
    Log::Error("SdlRenderer: no SDL renderer could be created:" + tried);
    return false;
}

TexturePtr SdlRenderer::CreateTexture(int width, int height, const uint8_t* rgba, int pitch,
                                      const TexelCoverage* coverage) {
    if (!renderer_) {
        Log::Error("SdlRenderer::CreateTexture: no renderer");
        return nullptr;
    }
    if (width <= 0 || height <= 0 || width > maxTextureSize_ || height > maxTextureSize_) {
        Log::Error("SdlRenderer::CreateTexture: bad size " + std::to_string(width) + "x" +
                   std::to_string(height) + " (limit " + std::to_string(maxTextureSize_) + ")");
        return nullptr;
    }
    if (rgba && pitch < width * 4) {
        Log::Error("SdlRenderer::CreateTexture: pitch " + std::to_string(pitch) + " too small");
        return nullptr;
    }
    SDL_Texture* t =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, width, height);
    if (!t) {
        Log::Error(SdlError("SdlRenderer::CreateTexture: SDL_CreateTexture failed"));
        return nullptr;
    }
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    auto texture = std::make_shared<Texture>(t, width, height);
    TextureRegistry::Add(texture.get());
    if (rgba && !texture->Update(rgba, pitch, coverage)) return nullptr;
    return texture;
}

void SdlRenderer::SetClip(const ClipRect& clip) {
    if (clipKnown_ && clip == clip_) return;
    if (clip.enabled()) {
        SDL_Rect r{clip.x, clip.y, std::max(0, clip.w), std::max(0, clip.h)};
        SDL_RenderSetClipRect(renderer_, &r);
    } else {
        SDL_RenderSetClipRect(renderer_, nullptr);
    }
    clip_ = clip;
    clipKnown_ = true;
}

void SdlRenderer::BeginFrame(Color clear) {
    if (!renderer_) return;
    SetClip({});
    uint32_t c = clear.Packed();
    SDL_SetRenderDrawColor(renderer_, c & 0xff, (c >> 8) & 0xff, (c >> 16) & 0xff, c >> 24);
    SDL_RenderClear(renderer_);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    clearColor_ = c;
    drawnSinceClear_ = false;
}

void SdlRenderer::Draw(const DrawList& list) {
    if (!renderer_) return;
    if (!culling_) {
        DrawCommands(list);
        drawnSinceClear_ = true;
        return;
    }
    CullView view;
    if (SDL_GetRendererOutputSize(renderer_, &view.width, &view.height) != 0) {
        DrawCommands(list);
        drawnSinceClear_ = true;
        return;
    }
    SDL_RenderGetScale(renderer_, &view.scaleX, &view.scaleY);
    SDL_Rect viewport;
    SDL_RenderGetViewport(renderer_, &viewport);
    view.offsetX = float(viewport.x) * view.scaleX;
    view.offsetY = float(viewport.y) * view.scaleY;
    // Malformed commands are reported as the naive path reports them; the culler leaves them out.
    ReportMalformed(list);
    culler_.Cull(list, view, drawnSinceClear_ ? nullptr : &clearColor_, culled_);
    if (const uint32_t* c = culler_.clearTo()) {
        // The list's first draw filled the whole target: cleared to its colour instead.
        SetClip({});
        SDL_SetRenderDrawColor(renderer_, *c & 0xff, (*c >> 8) & 0xff, (*c >> 16) & 0xff, *c >> 24);
        SDL_RenderClear(renderer_);
        clearColor_ = *c;
    }
    DrawCommands(culled_);
    drawnSinceClear_ = true;
}

void SdlRenderer::DrawCommands(const DrawList& list) {
    bool reportedDead = false;
    for (const DrawCommand& cmd : list.commands) {
        if (cmd.indexCount == 0) continue;
        int lo = 0, hi = 0;
        if (!VertexSpan(list, cmd, lo, hi)) continue;
        SDL_Texture* tex = nullptr;
        if (cmd.texture) {
            if (!cmd.texture->native() || !TextureRegistry::IsLive(cmd.texture)) {
                if (!reportedDead) Log::Error("SdlRenderer::Draw: a texture whose renderer is gone; skipped");
                reportedDead = true;
                continue;
            }
            tex = static_cast<SDL_Texture*>(cmd.texture->native());
        }
        // SDL checks every index against num_vertices and some backends walk the vertex range, so
        // each command gets just the vertex span it uses, with indices rebased onto it.
        const int* idx = list.indices.data() + cmd.firstIndex;
        const int base = lo;
        scratchIndices_.resize(cmd.indexCount);
        for (uint32_t i = 0; i < cmd.indexCount; ++i) scratchIndices_[i] = idx[i] - base;
        SetClip(cmd.clip);
        if (tex && !cmd.blend) SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_NONE);
        if (!tex && !cmd.blend) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        const auto* verts = reinterpret_cast<const SDL_Vertex*>(list.vertices.data() + base);
        if (SDL_RenderGeometry(renderer_, tex, verts, hi - base + 1, scratchIndices_.data(),
                               static_cast<int>(cmd.indexCount)) != 0)
            Log::Error(SdlError("SdlRenderer::Draw: SDL_RenderGeometry failed"));
        if (tex && !cmd.blend) SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
        if (!tex && !cmd.blend) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    }
}

void SdlRenderer::ReportMalformed(const DrawList& list) {
    int lo = 0, hi = 0;
    for (const DrawCommand& cmd : list.commands)
        if (cmd.indexCount != 0) VertexSpan(list, cmd, lo, hi);
}

void SdlRenderer::Finish() {
    if (!renderer_) return;
    uint8_t pixel[4];
    SDL_Rect r{0, 0, 1, 1};
    if (SDL_RenderReadPixels(renderer_, &r, SDL_PIXELFORMAT_RGBA32, pixel, 4) != 0)
        Log::Error(SdlError("SdlRenderer::Finish: SDL_RenderReadPixels failed"));
}

bool SdlRenderer::Capture(CapturedFrame& out) {
    if (!renderer_) {
        Log::Error("SdlRenderer::Capture: no renderer");
        return false;
    }
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w <= 0 || h <= 0) {
        Log::Error(SdlError("SdlRenderer::Capture: no output size"));
        return false;
    }
    out.width = w;
    out.height = h;
    out.rgba.assign(size_t(w) * h * 4, 0);
    // The rect is in output pixels; SDL clips it to the viewport, so letterbox bars stay black.
    SDL_Rect r{0, 0, w, h};
    if (SDL_RenderReadPixels(renderer_, &r, SDL_PIXELFORMAT_RGBA32, out.rgba.data(), w * 4) != 0) {
        Log::Error(SdlError("SdlRenderer::Capture: SDL_RenderReadPixels failed"));
        return false;
    }
    return true;
}

void SdlRenderer::Resize(int width, int height) {
    if (width <= 0 || height <= 0 || (width == width_ && height == height_)) return;
    width_ = width;
    height_ = height;
    if (renderer_ && SDL_RenderSetLogicalSize(renderer_, width_, height_) != 0)
        Log::Error(SdlError("SdlRenderer::Resize: SDL_RenderSetLogicalSize failed"));
}

void SdlRenderer::Present() {
    if (!renderer_) return;
    SDL_RenderPresent(renderer_);
    if (glFinish_) glFinish_();
}

}  // namespace eng
