#include "game/levels/Guide.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/UITweens.h"
#include "engine/ui/Canvas.h"
#include "game/shell/EventPermeate.h"
#include "game/util/Tool.h"

namespace game {

void Guide::Load(const Fields& f) {
    if (f.Has("target")) {
        if (GameObject* g = f.Object("target")) target = g->GetComponent<Image>();
        if (!target) f.Fault("Guide: the target has no Image");
    }
}

void Guide::RemapRefs(const CloneMap& map) {
    target = map.Remap(target);
    canvas = map.Remap(canvas);
}

void Guide::Awake() {
    Image* overlay = GetComponent<Image>();
    if (!overlay) {
        Log::Error("Guide on '" + gameObject()->Path() + "': no Image to darken");
        return;
    }
    canvas = overlay->canvas();
    if (overlay->material) SetMaterial(overlay->material);
}

Vec2 Guide::WordToCanvasPos(const Canvas& c, Vec2 screenPoint) {
    return c.transform().InverseTransformPoint(screenPoint);
}

float Guide::Unit() const {
    const float u = std::sqrt(transform().LocalToWorld().ScaleX());
    return u > 0 && std::isfinite(u) ? u : 1;
}

void Guide::SetMaterial(MaterialPtr m) {
    material = std::move(m);
    if (Image* overlay = GetComponent<Image>()) overlay->material = material;
    if (!material) return;
    if (!canvas) canvas = GetComponent<Image>() ? GetComponent<Image>()->canvas() : nullptr;
    // From the middle of the stored corners (all zero until the canvas is read) to the farthest
    // canvas corner: a circle that leaves the whole canvas clear.
    const Vec2 centre{(corners[0].x + corners[3].x) / 2, (corners[0].y + corners[1].y) / 2};
    material->SetVector("_Center", {centre.x, centre.y, 0, 0});
    if (!canvas) return;
    Vec2 world[4];
    canvas->transform().GetWorldCorners(world);
    const Vec2 from = WordToCanvasPos(*canvas, centre);
    current = 0;
    for (int i = 0; i < 4; ++i) {
        corners[static_cast<size_t>(i)] = world[i];
        current = std::max(current, Vec2::Distance(from, WordToCanvasPos(*canvas, world[i])));
    }
    // Canvas units are design units: the canvas and the screens under it share one scale.
    SetRadius(current);
}

void Guide::SetRadius(float radius) {
    if (material) material->SetFloat("_Silder", radius * Unit());
}

float Guide::Radius() const {
    return material ? material->GetFloat("_Silder") / Unit() : 0;
}

TweenPtr Guide::TweenRadius(float radius, float seconds) {
    return Tweens::Float(gameObject(), material, "_Silder", radius * Unit(), seconds)->SetEase(Ease::Linear);
}

void Guide::CenterOn(const RectTransform& rec) {
    if (!material) return;
    const Vec3 c = Tool::Clear_Pivot_Offset(rec);
    material->SetVector("_Center", {c.x, c.y, 0, 0});
}

void Guide::UpdateTarget() {
    EventPermeate* permeate = GetComponent<EventPermeate>();
    if (!permeate) {
        Log::Error("Guide on '" + gameObject()->Path() + "': no EventPermeate to aim");
        return;
    }
    permeate->target = target ? Handle<GameObject>(target->gameObject()) : Handle<GameObject>{};
}

}  // namespace game
