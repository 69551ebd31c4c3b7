#pragma once
// Draws a sprite: stretched (Simple), nine-sliced by the sprite's borders (Sliced; borders are in
// canvas units, one sprite pixel each, shrunk when the rect is smaller than the borders), or partly
// (Filled: horizontal, vertical or radial). A sprite made of several tiles draws every tile. With
// no sprite the rect is drawn in the colour. Prefab fields: "imageType" (or "type" outside
// prefabs) Simple | Sliced | Filled, and the member names below.
#include <string>

#include "engine/resources/Sprite.h"
#include "engine/ui/Graphic.h"

namespace eng {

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

    void PopulateMesh(std::vector<MeshPart>& parts) override;
    void Load(const Fields& f) override;

protected:
    uint64_t ContentStamp() const override;
};

}  // namespace eng
