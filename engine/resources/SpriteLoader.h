#pragma once
// Turns picture files into sprites: decoding (PNG, or SVG rasterised at a size), RGBA textures
// from the current renderer, tiles for pictures larger than a texture may be, and slicing
// borders from the side file. Internal to Resources, which caches what this makes.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/resources/Sprite.h"

namespace eng {

class Renderer;

namespace SpriteLoader {

// Decodes file (".png" or ".svg"; an SVG at sizePx on its longer side, 0: its own size) into a
// sprite named after the file. Without a renderer the sprite has its size and no tiles. Null
// (logged, naming resourcePath) when the file cannot be read or decoded.
SpritePtr Load(const std::filesystem::path& file, const std::string& resourcePath, int sizePx);

// Load for many PNG files at their own size: the decoding runs on a few threads at once, the
// textures are made on the calling thread. One entry per file, in order (null where Load gives null).
struct PngFile {
    std::filesystem::path file;
    std::string resourcePath;
};
std::vector<SpritePtr> LoadPngs(const std::vector<PngFile>& files);

// Cuts RGBA pixels (rows top to bottom) into textures no larger than the renderer's limit. Empty
// (logged) when a texture cannot be made.
// coverage: the whole picture's, when already measured (used when it makes one texture).
std::vector<SpriteTile> MakeTiles(Renderer& renderer, int width, int height, const uint8_t* rgba, int pitch,
                                  const std::string& resourcePath, const TexelCoverage* coverage = nullptr);

// Reads {"border": [left, bottom, right, top]} from a side file's text into sprite; faults are
// logged with file and leave the borders at 0.
void ReadBorder(Sprite& sprite, std::string_view text, const std::string& file);

}  // namespace SpriteLoader
}  // namespace eng
