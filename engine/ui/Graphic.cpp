#include "engine/ui/Graphic.h"

#include <bit>
#include <string>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/SpotlightMesh.h"

namespace eng {

uint64_t Graphic::Bits(float f) {
    return std::bit_cast<uint32_t>(f);
}

void Graphic::PopulateMesh(std::vector<MeshPart>& parts) {
    parts.resize(1);
    parts[0].texture = nullptr;
    parts[0].mesh.Clear();
    parts[0].mesh.AddRect(transform().rect(), color);
}

bool Graphic::isSpotlight() const {
    return material && material->shader == "UI/Spotlight";
}

const std::vector<MeshPart>& Graphic::MeshFor(const Affine& world, Vec2 size, float canvasScale) {
    canvasScale_ = canvasScale;
    if (isSpotlight()) {
        // The hole follows the material and the screen, which tweens move every frame.
        mesh_.resize(1);
        mesh_[0].texture = nullptr;
        mesh_[0].mesh.Clear();
        Vec2 s = size;
        const Vec2& pv = transform().pivot;
        SpotlightMesh::Build(mesh_[0].mesh, {-pv.x * s.x, -pv.y * s.y, s.x, s.y}, color, *material, world);
        meshValid_ = false;
        return mesh_;
    }
    const RectTransform& t = transform();
    uint64_t h = Mix(Bits(color.r), Bits(color.g));
    h = Mix(h, Bits(color.b));
    h = Mix(h, Bits(color.a));
    h = Mix(h, Bits(size.x));
    h = Mix(h, Bits(size.y));
    h = Mix(h, Bits(t.pivot.x));
    h = Mix(h, Bits(t.pivot.y));
    h = Mix(h, reinterpret_cast<uintptr_t>(material.get()));
    h = Mix(h, dirtyCount_);
    h = Mix(h, ContentStamp());
    if (!meshValid_ || h != meshStamp_) {
        mesh_.clear();  // subclasses append their parts
        PopulateMesh(mesh_);
        meshStamp_ = h;
        meshValid_ = true;
    }
    return mesh_;
}

bool Graphic::PassesRaycastFilters(Vec2 screenPoint) const {
    GameObject* g = gameObject();
    if (!g) return false;
    for (auto& c : g->components()) {
        if (c->IsDestroyed() || !c->enabled()) continue;
        if (auto* f = dynamic_cast<const ICanvasRaycastFilter*>(c.get()))
            if (!f->IsRaycastLocationValid(screenPoint)) return false;
    }
    return true;
}

bool Graphic::Raycast(Vec2 screenPoint) const {
    if (!gameObject()) return false;
    return transform().ContainsWorldPoint(screenPoint) && PassesRaycastFilters(screenPoint);
}

Canvas* Graphic::canvas() const {
    return gameObject() ? gameObject()->GetComponentInParent<Canvas>() : nullptr;
}

float Graphic::InheritedAlpha() const {
    return gameObject() ? color.a * CanvasGroup::GroupAlpha(*gameObject()) : color.a;
}

void Graphic::Load(const Fields& f) {
    color = f.GetColor("color", color);
    raycastTarget = f.Bool("raycastTarget", raycastTarget);
    std::string mat = f.String("material");
    if (!mat.empty()) {
        material = Resources::LoadMaterial(mat);
        if (!material) f.Fault("material '" + mat + "' could not be loaded; drawing with the default shader");
    }
}

}  // namespace eng
