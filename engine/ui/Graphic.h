#pragma once
// Base of everything the UI draws. A graphic builds its mesh in local space; the UI system draws
// graphics in hierarchy order (later siblings on top) under their Canvas, clipped by RectMasks
// and faded by CanvasGroups. A graphic with raycastTarget takes pointer hits inside its rect,
// unless a component implementing ICanvasRaycastFilter on the same object says no.
//
// The mesh is cached and rebuilt only when its change stamp moves: colour, rect size, pivot,
// material, the subclass's ContentStamp() and SetVerticesDirty() all feed it. A graphic whose
// material shader is "UI/Spotlight" draws the spotlight overlay instead of PopulateMesh.
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/resources/Material.h"
#include "engine/ui/UIComponent.h"
#include "engine/ui/VertexHelper.h"

namespace eng {

class Canvas;

// Implemented by a component next to a Graphic to refine where it takes hits.
struct ICanvasRaycastFilter {
    virtual ~ICanvasRaycastFilter() = default;
    virtual bool IsRaycastLocationValid(Vec2 screenPoint) const = 0;
};

class Graphic : public UIComponent {
public:
    Color color = Color::White();
    bool raycastTarget = true;
    MaterialPtr material;  // null: the default UI shader

    // Builds the geometry into parts; the default draws the rect in `color`, untextured.
    virtual void PopulateMesh(std::vector<MeshPart>& parts);
    // Hit test in screen pixels (y up): inside the rect and accepted by the raycast filters.
    virtual bool Raycast(Vec2 screenPoint) const;
    // The canvas this graphic draws under (nearest in the parents), or null.
    Canvas* canvas() const;
    // Colour times the alpha of every CanvasGroup above, as it is drawn.
    float InheritedAlpha() const;
    // True when the ICanvasRaycastFilter components on this object accept the point.
    bool PassesRaycastFilters(Vec2 screenPoint) const;

    // Called by the UI system each frame before the mesh, with what MeshFor gets and the clip
    // rectangle of the masks above (screen pixels, y up; null when none): vector art picks its
    // raster size here.
    virtual void WillDraw(const Affine& world, Vec2 size, const Rect* clip) {
        (void)world, (void)size, (void)clip;
    }

    // Forces a mesh rebuild next frame (custom meshes whose inputs the stamp cannot see).
    void SetVerticesDirty() { ++dirtyCount_; }
    bool isSpotlight() const;

    // The cached mesh, rebuilt first when the stamp moved; world is the graphic's local-to-world
    // matrix, size its rect size, canvasScale its canvas's scale factor (the UI system has them).
    const std::vector<MeshPart>& MeshFor(const Affine& world, Vec2 size, float canvasScale);

    Kind uiKind() const override { return Kind::Graphic; }
    void Load(const Fields& f) override;

protected:
    // What else the mesh depends on; mix values with Mix.
    virtual uint64_t ContentStamp() const { return 0; }
    static uint64_t Mix(uint64_t h, uint64_t v) {
        h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
        return h;
    }
    static uint64_t Bits(float f);
    // The canvas scale factor of the frame being built (1 outside it).
    float canvasScale_ = 1;

private:
    std::vector<MeshPart> mesh_;
    uint64_t meshStamp_ = 0;
    bool meshValid_ = false;
    uint64_t dirtyCount_ = 0;
};

}  // namespace eng
