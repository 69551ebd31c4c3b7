#include "engine/render/Texture.h"

#include <SDL.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/render/TextureRegistry.h"

namespace eng {

Texture::~Texture() {
    // After the renderer is gone SDL has already freed the texture.
    if (native_ && TextureRegistry::Remove(this)) SDL_DestroyTexture(static_cast<SDL_Texture*>(native_));
}

bool Texture::Update(const uint8_t* rgba, int pitch, const TexelCoverage* coverage) {
    if (!rgba || pitch < width_ * 4) {
        Log::Error("Texture::Update: no pixels or pitch " + std::to_string(pitch) + " too small for width " +
                   std::to_string(width_));
        return false;
    }
    if (!native_ || !TextureRegistry::IsLive(this)) {
        Log::Error("Texture::Update: the texture's renderer is gone");
        return false;
    }
    if (SDL_UpdateTexture(static_cast<SDL_Texture*>(native_), nullptr, rgba, pitch) != 0) {
        Log::Error(std::string("Texture::Update: SDL_UpdateTexture failed: ") + SDL_GetError());
        return false;
    }
    coverage_ = coverage ? *coverage : MeasureCoverage(rgba, width_, height_, pitch);
    return true;
}

}  // namespace eng
