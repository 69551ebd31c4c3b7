#pragma once
// Draws a sprite: stretched (Simple), nine-sliced by the sprite's borders (Sliced; borders are in
// canvas units, one sprite pixel each, shrunk when the rect is smaller than the borders), or partly
// (Filled: horizontal, vertical or radial). A sprite made of several tiles draws every tile. With
// no sprite the rect is drawn in the colour. A vector sprite (the prefab field "sprite" naming an
// SVG) is rasterised at the size it is drawn on screen (ImageRaster). Prefab fields: "imageType" (or "type"
// outside prefabs) Simple | Sliced | Filled, and the member names below.
#include <memory>
#include <string>

#include "engine/resources/Sprite.h"
#include "engine/ui/Graphic.h"

namespace eng {

class ImageRaster;

class Image : public Graphic {
public:
    enum class Type { Simple, Sliced, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };
    // fillOrigin: Horizontal 0 left, 1 right; Vertical 0 bottom, 1 top; Radial360 0 bottom,
    // 1 right, 2 top, 3 left.

    SpritePtr sprite;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    bool fillClockwise = true;
    float fillAmount = 1;  // 0..1
    bool preserveAspect = false;

    // Sizes the rect to the sprite's pixel size.
    void SetNativeSize();
    // The sprite's name, empty without one (the scene dump).
    std::string spriteName() const;

    // The rasters of a vector sprite (null before it is first drawn, or for other sprites).
    const ImageRaster* raster() const { return raster_.p.get(); }

    void WillDraw(const Affine& world, Vec2 size, const Rect* clip) override;
    void PopulateMesh(std::vector<MeshPart>& parts) override;
    void Load(const Fields& f) override;

protected:
    uint64_t ContentStamp() const override;

private:
    // A copy of the image (a cloned prefab) picks its own rasters when it is drawn.
    struct RasterSlot {
        std::shared_ptr<ImageRaster> p;
        RasterSlot() = default;
        RasterSlot(const RasterSlot&) {}
        RasterSlot& operator=(const RasterSlot&) { return *this; }
    };
    RasterSlot raster_;
};

}  // namespace eng
