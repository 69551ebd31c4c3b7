#pragma once
// A GPU texture owned by the renderer. Created from RGBA pixels; freed when the last holder lets go.
#include <cstdint>
#include <memory>

#include "engine/render/TexelCoverage.h"

namespace eng {

class Texture {
public:
    Texture(void* native, int width, int height) : native_(native), width_(width), height_(height) {}
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    void* native() const { return native_; }  // SDL_Texture*
    // Replaces the pixels (same size), for textures that change, such as the text input's caret line.
    bool Update(const uint8_t* rgba, int pitch, const TexelCoverage* coverage = nullptr);
    // Which texels show and which are opaque (not known unless measured).
    const TexelCoverage& coverage() const { return coverage_; }
    void SetCoverage(const TexelCoverage& c) { coverage_ = c; }

private:
    void* native_;
    int width_, height_;
    TexelCoverage coverage_;
};

using TexturePtr = std::shared_ptr<Texture>;

}  // namespace eng
