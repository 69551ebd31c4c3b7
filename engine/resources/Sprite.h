#pragma once
// A picture as the UI draws it: one texture region, or several tiles when the picture is larger
// than a texture may be (2048 x 2048 on phones). Sizes are in pixels of the source picture. A
// vector sprite has no tiles of its own: an Image rasterises it at the size it is drawn.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace eng {

class SvgRaster;

struct SpriteTile {
    TexturePtr texture;
    Rect source;  // pixels within the texture
    Rect dest;    // pixels within the sprite, origin bottom-left, y up
};

struct Sprite {
    std::string name;  // file name without extension
    std::string path;  // resource path it was loaded from
    Vec2 size;         // pixels
    // Slicing borders in pixels, in the order left, bottom, right, top.
    float borderLeft = 0, borderBottom = 0, borderRight = 0, borderTop = 0;
    std::vector<SpriteTile> tiles;            // one tile for ordinary sprites
    std::shared_ptr<const SvgRaster> vector;  // the SVG of a vector sprite
    bool hasBorder() const { return borderLeft > 0 || borderBottom > 0 || borderRight > 0 || borderTop > 0; }
};

using SpritePtr = std::shared_ptr<Sprite>;

// A named set of sprites: a folder of pictures under "Atlas/".
struct Atlas {
    std::string path;
    std::vector<SpritePtr> sprites;  // by name
    SpritePtr GetSprite(const std::string& name) const;
};

using AtlasPtr = std::shared_ptr<Atlas>;

}  // namespace eng
