#pragma once
// Base of everything the UI draws. A graphic builds its mesh in local space; the UI system draws
// graphics in hierarchy order (later siblings on top) under their Canvas, clipped by RectMasks
// and faded by CanvasGroups. A graphic with raycastTarget takes pointer hits inside its rect,
// unless a component implementing ICanvasRaycastFilter on the same object says no.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/resources/Material.h"
#include "engine/ui/VertexHelper.h"

namespace eng {

class Canvas;

// Implemented by a component next to a Graphic to refine where it takes hits.
struct ICanvasRaycastFilter {
    virtual ~ICanvasRaycastFilter() = default;
    virtual bool IsRaycastLocationValid(Vec2 screenPoint) const = 0;
};

class Graphic : public Component {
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

    void Load(const Fields& f) override;
};

}  // namespace eng
