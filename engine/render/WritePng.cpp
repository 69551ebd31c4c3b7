#include <SDL.h>
#include <SDL_image.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/render/Renderer.h"

namespace eng {

bool WritePng(const CapturedFrame& frame, const std::string& path) {
    if (frame.width <= 0 || frame.height <= 0 ||
        frame.rgba.size() != size_t(frame.width) * frame.height * 4) {
        Log::Error("WritePng: frame " + std::to_string(frame.width) + "x" + std::to_string(frame.height) +
                   " does not match its " + std::to_string(frame.rgba.size()) + " bytes; not writing " +
                   path);
        return false;
    }
    // The surface only borrows the pixels; SDL never writes through it here.
    SDL_Surface* s =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(frame.rgba.data()), frame.width, frame.height,
                                           32, frame.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s) {
        Log::Error(std::string("WritePng: no surface for ") + path + ": " + SDL_GetError());
        return false;
    }
    bool ok = IMG_SavePNG(s, path.c_str()) == 0;
    if (!ok) Log::Error("WritePng: cannot write " + path + ": " + IMG_GetError());
    SDL_FreeSurface(s);
    return ok;
}

}  // namespace eng
