#pragma once
// Pictures for the fairness checks: SVGs decoded by SDL_image (what the game draws), and objects
// of a board sampled where they lie on the picture, with their rotation, mirroring and tint.
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tests/content/boards/BoardModel.h"

namespace boards {

struct Raster {
    int w = 0, h = 0;
    std::vector<float> rgba;  // rows top to bottom, straight alpha, 0..1
    bool empty() const { return w == 0 || h == 0; }
};

// An SVG at w x h pixels through IMG_LoadSizedSVG_RW; empty (error set) when it cannot be drawn.
Raster DecodeSvg(const std::filesystem::path& file, int w, int h, std::string& error);

// Sprite rasters by resource path, decoded once.
class SpriteCache {
public:
    SpriteCache(std::filesystem::path content, int px) : content_(std::move(content)), px_(px) {}
    const Raster& Get(const std::string& sprite, std::string& error);

private:
    std::filesystem::path content_;
    int px_;
    std::map<std::string, Raster> cache_;
};

// The object's colour at picture point (x, y) (y up), tint applied; alpha 0 outside it.
void SampleAt(const Raster& r, const Placed& p, float x, float y, float out[4]);
// The picture rectangle (x0, y0, x1, y1) that bounds the object, rotation included.
void Bounds(const Placed& p, float out[4]);

// Relative luminance of an sRGB colour, and CIE lightness L* of a luminance.
float Luminance(const float rgb[3]);
float Lightness(float y);

}  // namespace boards
