#pragma once
// An image drawn as a frame around a rectangular hole: the sprite's nine-slice cells but the
// middle one, stretched so that a Width x Height hole sits at Center of the image's local space
// (not moved by its pivot). Layouts use it to dim the screen around a spot. Prefab fields
// "Center" [x, y], "Width", "Height".
#include <array>

#include "engine/core/Math.h"
#include "engine/ui/Image.h"
#include "game/Game.h"

namespace game {

class ImageWithHole : public Image {
public:
    Vec2 Center{0, 0};
    float Height = 200;
    float Width = 100;

    void PopulateMesh(std::vector<MeshPart>& parts) override;
    void Load(const Fields& f) override;

protected:
    uint64_t ContentStamp() const override;

private:
    // Scratch columns and rows, shared: meshes are built on the main thread one at a time.
    static std::array<Vec2, 4> s_VertScratch;
    static std::array<Vec2, 4> s_UVScratch;
};

}  // namespace game
