#include "engine/resources/SpriteLoader.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <nlohmann/json.hpp>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "engine/resources/ContentHash.h"
#include "engine/resources/DiskCache.h"
#include "engine/resources/JsonNumber.h"
#include "engine/resources/WorkerPool.h"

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

bool ReadBytes(const std::filesystem::path& file, std::vector<uint8_t>& out) {
    std::FILE* f = std::fopen(file.c_str(), "rb");
    if (!f) return false;
    uint8_t buf[64 * 1024];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) out.insert(out.end(), buf, buf + n);
    const bool ok = !std::ferror(f);
    std::fclose(f);
    return ok;
}

// A PNG's size from its header chunk, which the format puts first; false when it is not a PNG.
bool PngSize(const std::vector<uint8_t>& png, int& w, int& h) {
    static constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (png.size() < 24 || std::memcmp(png.data(), kSignature, 8) != 0 ||
        std::memcmp(png.data() + 12, "IHDR", 4) != 0)
        return false;
    auto be32 = [&](size_t at) {
        return (uint32_t{png[at]} << 24) | (uint32_t{png[at + 1]} << 16) | (uint32_t{png[at + 2]} << 8) |
               png[at + 3];
    };
    const uint32_t pw = be32(16), ph = be32(20);
    if (pw == 0 || ph == 0 || pw > 65536 || ph > 65536) return false;
    w = static_cast<int>(pw);
    h = static_cast<int>(ph);
    return true;
}

}  // namespace

std::vector<SpriteTile> MakeTiles(Renderer& renderer, int width, int height, const uint8_t* rgba, int pitch,
                                  const std::string& resourcePath, const TexelCoverage* coverage) {
    int limit = renderer.maxTextureSize();
    if (limit <= 0) limit = std::max(width, height);  // no limit known: one texture
    std::vector<SpriteTile> tiles;
    for (int top = 0; top < height; top += limit) {
        int th = std::min(limit, height - top);
        for (int left = 0; left < width; left += limit) {
            int tw = std::min(limit, width - left);
            const uint8_t* first =
                rgba + static_cast<ptrdiff_t>(top) * pitch + static_cast<ptrdiff_t>(left) * 4;
            const bool whole = tw == width && th == height;
            TexturePtr tex = renderer.CreateTexture(tw, th, first, pitch, whole ? coverage : nullptr);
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

namespace {

// The sprite of decoded pixels: textures from the current renderer (made on the main thread).
SpritePtr FromSurface(SurfacePtr s, const std::filesystem::path& file, const std::string& resourcePath,
                      const TexelCoverage* coverage = nullptr) {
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
    sprite->tiles = MakeTiles(*renderer, s->w, s->h, static_cast<const uint8_t*>(s->pixels), s->pitch,
                              resourcePath, coverage);
    if (SDL_MUSTLOCK(s.get())) SDL_UnlockSurface(s.get());
    return sprite->tiles.empty() ? nullptr : sprite;
}

}  // namespace

SpritePtr Load(const std::filesystem::path& file, const std::string& resourcePath, int sizePx) {
    return FromSurface(Decode(file, resourcePath, sizePx), file, resourcePath);
}

std::vector<SpritePtr> LoadPngs(const std::vector<PngFile>& files) {
    std::vector<SurfacePtr> decoded(files.size());
    std::vector<TexelCoverage> coverage(files.size());
    std::vector<std::string> errors(files.size());
    std::atomic<size_t> next{0};
    // Decoding only reads files and writes its own surface; the log is written afterwards, here.
    DiskCache& disk = DiskCache::Instance();
    auto work = [&] {
        for (size_t i; (i = next.fetch_add(1)) < files.size();) {
            std::vector<uint8_t> bytes;
            if (!ReadBytes(files[i].file, bytes)) {
                errors[i] = "cannot open the file: " + files[i].file.filename().string() + ": " +
                            std::strerror(errno);
                continue;
            }
            // The disk cache holds the decoded pixels under the file's content hash and size.
            PixelKey key;
            if (disk.enabled() && PngSize(bytes, key.width, key.height)) {
                key.name = "png:" + files[i].resourcePath;
                key.sourceHash = ContentHash(bytes.data(), bytes.size());
                SurfacePtr s(
                    SDL_CreateRGBSurfaceWithFormat(0, key.width, key.height, 32, SDL_PIXELFORMAT_RGBA32));
                if (s && !SDL_MUSTLOCK(s.get()) &&
                    static_cast<size_t>(s->pitch) == static_cast<size_t>(key.width) * 4 &&
                    disk.Load(key, static_cast<uint8_t*>(s->pixels))) {
                    coverage[i] =
                        MeasureCoverage(static_cast<const uint8_t*>(s->pixels), s->w, s->h, s->pitch);
                    decoded[i] = std::move(s);
                    continue;
                }
            }
            SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
            SDL_Surface* raw = rw ? IMG_LoadTyped_RW(rw, 1, "PNG") : nullptr;
            if (!raw) {
                errors[i] = "cannot decode " + files[i].file.filename().string() + ": " + IMG_GetError();
                continue;
            }
            SurfacePtr s(raw);
            if (s->w <= 0 || s->h <= 0) {
                errors[i] = "the picture is empty";
                continue;
            }
            if (s->format->format != SDL_PIXELFORMAT_RGBA32) {
                s.reset(SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0));
                if (!s) errors[i] = std::string("cannot convert to RGBA: ") + SDL_GetError();
            }
            if (s && !SDL_MUSTLOCK(s.get())) {
                const auto* px = static_cast<const uint8_t*>(s->pixels);
                coverage[i] = MeasureCoverage(px, s->w, s->h, s->pitch);
                if (!key.name.empty() && s->w == key.width && s->h == key.height) {
                    const size_t row = static_cast<size_t>(s->w) * 4;
                    std::vector<uint8_t> packed(key.bytes());
                    for (int y = 0; y < s->h; ++y)
                        std::memcpy(packed.data() + y * row, px + static_cast<ptrdiff_t>(y) * s->pitch, row);
                    disk.Store(std::move(key), std::move(packed));
                }
            }
            decoded[i] = std::move(s);
        }
    };
    IMG_Init(IMG_INIT_PNG);  // once here, so the threads do not race to set the decoder up
    const size_t cores = static_cast<size_t>(WorkerPool::UsableCpus());
    const size_t helpers = std::min<size_t>({cores - 1, 7, files.size() > 0 ? files.size() - 1 : 0});
    // SDL's threads, so the error text a failed decode leaves in SDL's per-thread storage is freed
    // when the thread ends.
    std::vector<SDL_Thread*> threads;
    auto run = [](void* w) {
        (*static_cast<decltype(work)*>(w))();
        return 0;
    };
    for (size_t t = 0; t < helpers; ++t)
        if (SDL_Thread* th = SDL_CreateThread(run, "png-decode", &work)) threads.push_back(th);
    work();
    for (SDL_Thread* th : threads) SDL_WaitThread(th, nullptr);

    std::vector<SpritePtr> out(files.size());
    for (size_t i = 0; i < files.size(); ++i) {
        if (!errors[i].empty()) Log::Error("LoadSprite('" + files[i].resourcePath + "'): " + errors[i]);
        out[i] = FromSurface(std::move(decoded[i]), files[i].file, files[i].resourcePath,
                             coverage[i].known ? &coverage[i] : nullptr);
    }
    return out;
}

void ReadBorder(Sprite& sprite, std::string_view text, const std::string& file) {
    nlohmann::json j;
    try {
        j = nlohmann::json::parse(text, nullptr, true, true);
    } catch (const nlohmann::json::exception& e) {  // bad syntax, and numbers out of range alike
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
    float v[4] = {0, 0, 0, 0};
    bool ok = b.is_array() && b.size() == 4 &&
              std::all_of(b.begin(), b.end(), [](const nlohmann::json& e) { return e.is_number(); });
    if (ok) {
        for (size_t i = 0; i < 4; ++i)
            if (!JsonFloat(b[i], v[i])) {
                Log::Error(file + ": 'border' holds a number outside the float range: " + b.dump() +
                           "; the sprite has no slicing borders");
                return;
            }
        ok = std::all_of(v, v + 4, [](float f) { return f >= 0; });
    }
    if (!ok) {
        Log::Error(file + ": 'border' should be [left, bottom, right, top] in pixels, not " + b.dump());
        return;
    }
    sprite.borderLeft = v[0];
    sprite.borderBottom = v[1];
    sprite.borderRight = v[2];
    sprite.borderTop = v[3];
}

}  // namespace eng::SpriteLoader
