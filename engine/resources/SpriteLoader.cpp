#include "engine/resources/SpriteLoader.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/render/Renderer.h"

namespace eng::SpriteLoader {

namespace {

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

SurfacePtr Decode(const std::filesystem::path& file, const std::string& resourcePath, int sizePx) {
    SDL_RWops* rw = SDL_RWFromFile(file.string().c_str(), "rb");
    if (!rw) {
        Log::Error("LoadSprite('" + resourcePath + "'): cannot open the file: " + SDL_GetError());
        return nullptr;
    }
    bool svg = file.extension() == ".svg";
    // Asking for sizePx on both sides keeps the aspect: the longer side gets sizePx.
    SDL_Surface* s = svg ? IMG_LoadSizedSVG_RW(rw, std::max(sizePx, 0), std::max(sizePx, 0))
                         : IMG_LoadTyped_RW(rw, 0, "PNG");
    SDL_RWclose(rw);
    if (!s) {
        Log::Error("LoadSprite('" + resourcePath + "'): cannot decode " + file.filename().string() + ": " +
                   IMG_GetError());
        return nullptr;
    }
    SurfacePtr decoded(s);
    if (s->w <= 0 || s->h <= 0) {
        Log::Error("LoadSprite('" + resourcePath + "'): the picture is empty");
        return nullptr;
    }
    if (s->format->format == SDL_PIXELFORMAT_RGBA32) return decoded;
    SurfacePtr rgba(SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0));
    if (!rgba) Log::Error("LoadSprite('" + resourcePath + "'): cannot convert to RGBA: " + SDL_GetError());
    return rgba;
}

}  // namespace

std::vector<SpriteTile> MakeTiles(Renderer& renderer, int width, int height, const uint8_t* rgba, int pitch,
                                  const std::string& resourcePath) {
    int limit = renderer.maxTextureSize();
    if (limit <= 0) limit = std::max(width, height);  // no limit known: one texture
    std::vector<SpriteTile> tiles;
    for (int top = 0; top < height; top += limit) {
        int th = std::min(limit, height - top);
        for (int left = 0; left < width; left += limit) {
            int tw = std::min(limit, width - left);
            const uint8_t* first =
                rgba + static_cast<ptrdiff_t>(top) * pitch + static_cast<ptrdiff_t>(left) * 4;
            TexturePtr tex = renderer.CreateTexture(tw, th, first, pitch);
            if (!tex) {
                Log::Error("LoadSprite('" + resourcePath + "'): cannot create a " + std::to_string(tw) + "x" +
                           std::to_string(th) + " texture");
                return {};
            }
            // Rows run top to bottom in the picture; dest has y up from the bottom edge.
            float destY = static_cast<float>(height - top - th);
            tiles.push_back(
                {std::move(tex), Rect(0, 0, static_cast<float>(tw), static_cast<float>(th)),
                 Rect(static_cast<float>(left), destY, static_cast<float>(tw), static_cast<float>(th))});
        }
    }
    return tiles;
}

SpritePtr Load(const std::filesystem::path& file, const std::string& resourcePath, int sizePx) {
    SurfacePtr s = Decode(file, resourcePath, sizePx);
    if (!s) return nullptr;
    auto sprite = std::make_shared<Sprite>();
    sprite->name = file.stem().string();
    sprite->path = resourcePath;
    sprite->size = {static_cast<float>(s->w), static_cast<float>(s->h)};
    Renderer* renderer = Renderer::Current();
    if (!renderer) return sprite;  // tests without video: the size is all there is
    if (SDL_MUSTLOCK(s.get()) && SDL_LockSurface(s.get()) != 0) {
        Log::Error("LoadSprite('" + resourcePath + "'): cannot lock the pixels: " + SDL_GetError());
        return nullptr;
    }
    sprite->tiles =
        MakeTiles(*renderer, s->w, s->h, static_cast<const uint8_t*>(s->pixels), s->pitch, resourcePath);
    if (SDL_MUSTLOCK(s.get())) SDL_UnlockSurface(s.get());
    return sprite->tiles.empty() ? nullptr : sprite;
}

void ReadBorder(Sprite& sprite, std::string_view text, const std::string& file) {
    nlohmann::json j;
    try {
        j = nlohmann::json::parse(text, nullptr, true, true);
    } catch (const nlohmann::json::parse_error& e) {
        Log::Error(file + ": bad JSON, the sprite has no slicing borders: " + e.what());
        return;
    }
    if (!j.is_object()) {
        Log::Error(file + ": should be a JSON object {\"border\": [left, bottom, right, top]}");
        return;
    }
    auto it = j.find("border");
    if (it == j.end()) return;
    const auto& b = *it;
    bool ok = b.is_array() && b.size() == 4 && std::all_of(b.begin(), b.end(), [](const nlohmann::json& v) {
                  return v.is_number() && v >= 0;
              });
    if (!ok) {
        Log::Error(file + ": 'border' should be [left, bottom, right, top] in pixels, not " + b.dump());
        return;
    }
    sprite.borderLeft = b[0].get<float>();
    sprite.borderBottom = b[1].get<float>();
    sprite.borderRight = b[2].get<float>();
    sprite.borderTop = b[3].get<float>();
}

}  // namespace eng::SpriteLoader
