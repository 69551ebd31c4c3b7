#include "tests/content/boards/BoardRaster.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>

namespace boards {

Raster DecodeSvg(const std::filesystem::path& file, int w, int h, std::string& error) {
    Raster r;
    SDL_RWops* rw = SDL_RWFromFile(file.string().c_str(), "rb");
    if (!rw) {
        error = "cannot open " + file.string();
        return r;
    }
    SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, w, h);
    SDL_RWclose(rw);
    if (!s) {
        error = std::string("cannot decode ") + file.filename().string() + ": " + IMG_GetError();
        return r;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    if (!rgba) {
        error = "cannot convert " + file.filename().string();
        return r;
    }
    r.w = rgba->w;
    r.h = rgba->h;
    r.rgba.resize(static_cast<size_t>(r.w) * r.h * 4);
    SDL_LockSurface(rgba);
    for (int y = 0; y < r.h; ++y) {
        const uint8_t* row =
            static_cast<const uint8_t*>(rgba->pixels) + static_cast<ptrdiff_t>(y) * rgba->pitch;
        for (int x = 0; x < r.w * 4; ++x) r.rgba[(static_cast<size_t>(y) * r.w) * 4 + x] = row[x] / 255.0f;
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    float ink = 0;
    for (size_t k = 3; k < r.rgba.size(); k += 4) ink += r.rgba[k];
    if (ink <= 0) {
        error = file.filename().string() + " draws nothing";
        return {};
    }
    return r;
}

const Raster& SpriteCache::Get(const std::string& sprite, std::string& error) {
    auto it = cache_.find(sprite);
    if (it == cache_.end()) {
        std::string why;
        Raster r = DecodeSvg(content_ / (sprite + ".svg"), px_, px_, why);
        if (r.empty()) error = sprite + ": " + why;
        it = cache_.emplace(sprite, std::move(r)).first;
    } else if (it->second.empty()) {
        error = sprite + ": cannot be drawn";
    }
    return it->second;
}

void SampleAt(const Raster& r, const Placed& p, float x, float y, float out[4]) {
    out[0] = out[1] = out[2] = out[3] = 0;
    if (r.empty() || p.w <= 0 || p.h <= 0) return;
    float a = -p.rotation * 3.14159265f / 180.0f;
    float dx = x - p.cx, dy = y - p.cy;
    float lx = (dx * std::cos(a) - dy * std::sin(a)) / p.sx;
    float ly = (dx * std::sin(a) + dy * std::cos(a)) / p.sy;
    float u = lx / p.w + 0.5f, v = 0.5f - ly / p.h;
    if (u < 0 || u >= 1 || v < 0 || v >= 1) return;
    int px = std::min(r.w - 1, static_cast<int>(u * r.w)), py = std::min(r.h - 1, static_cast<int>(v * r.h));
    const float* c = &r.rgba[(static_cast<size_t>(py) * r.w + px) * 4];
    for (int k = 0; k < 4; ++k) out[k] = c[k] * p.rgba[k] / 255.0f;
}

void Bounds(const Placed& p, float out[4]) {
    float a = p.rotation * 3.14159265f / 180.0f;
    float hw = std::abs(p.w * p.sx) / 2, hh = std::abs(p.h * p.sy) / 2;
    float ex = hw * std::abs(std::cos(a)) + hh * std::abs(std::sin(a));
    float ey = hw * std::abs(std::sin(a)) + hh * std::abs(std::cos(a));
    out[0] = p.cx - ex;
    out[1] = p.cy - ey;
    out[2] = p.cx + ex;
    out[3] = p.cy + ey;
}

float Luminance(const float rgb[3]) {
    auto lin = [](float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); };
    return 0.2126f * lin(rgb[0]) + 0.7152f * lin(rgb[1]) + 0.0722f * lin(rgb[2]);
}

float Lightness(float y) {
    return y > 0.008856f ? 116.0f * std::cbrt(y) - 16.0f : 903.3f * y;
}

}  // namespace boards
