#include "engine/ui/SpotlightMesh.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/resources/Material.h"
#include "engine/ui/MeshClip.h"

namespace eng::SpotlightMesh {

void Build(VertexHelper& out, const Rect& localRect, Color color, Vec2 centerScreen, float radiusScreen,
           const Affine& worldToLocal) {
    if (localRect.width <= 0 || localRect.height <= 0) return;
    Vec2 c = worldToLocal.Apply(centerScreen);
    // Screen pixels to local units; the UI keeps scales uniform, so a circle stays a circle.
    float unit = std::sqrt(worldToLocal.ScaleX());
    float r = radiusScreen * unit;
    if (!(r > 0) || !std::isfinite(r) || !std::isfinite(c.x) || !std::isfinite(c.y)) {
        out.AddRect(localRect, color);
        return;
    }
    // A square around both the circle and the rect: the ring to it, clipped to the rect, is the overlay.
    float far = r;
    for (Vec2 corner : {localRect.min(), localRect.max(), Vec2{localRect.x, localRect.y + localRect.height},
                        Vec2{localRect.x + localRect.width, localRect.y}})
        far = std::max({far, std::fabs(corner.x - c.x), std::fabs(corner.y - c.y)});
    far = far * 1.01f + 1;

    auto outerAt = [&](float a) {
        Vec2 d{std::cos(a), std::sin(a)};
        float m = std::max(std::fabs(d.x), std::fabs(d.y));
        return c + d * (far / m);
    };
    constexpr float kTwoPi = 2 * std::numbers::pi_v<float>;
    std::vector<Vec2> poly, scratch;
    // Each segment's outer edge must stay on one side of the square: split at the square's corners.
    std::vector<float> angles;
    for (int i = 0; i <= kSegments; ++i) angles.push_back(kTwoPi * static_cast<float>(i) / kSegments);
    for (int k = 0; k < 4; ++k)
        angles.push_back(std::numbers::pi_v<float> / 4 + k * std::numbers::pi_v<float> / 2);
    std::sort(angles.begin(), angles.end());
    auto uv = [](Vec2) { return Vec2{0, 0}; };
    for (size_t i = 0; i + 1 < angles.size(); ++i) {
        float a0 = angles[i], a1 = angles[i + 1];
        if (a1 - a0 < 1e-6f) continue;
        Vec2 in0 = c + Vec2{std::cos(a0), std::sin(a0)} * r, in1 = c + Vec2{std::cos(a1), std::sin(a1)} * r;
        poly = {in0, outerAt(a0)};
        poly.push_back(outerAt(a1));
        poly.push_back(in1);
        MeshClip::ClipToRect(poly, localRect, scratch);
        MeshClip::AddFan(out, poly, color, uv);
    }
}

void Build(VertexHelper& out, const Rect& localRect, Color color, const Material& material,
           const Affine& localToWorld) {
    Color center = material.GetVector("_Center");
    float radius = material.GetFloat("_Silder");
    Build(out, localRect, color, {center.r, center.g}, radius, localToWorld.Inverse());
}

}  // namespace eng::SpotlightMesh
