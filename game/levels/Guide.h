#pragma once
// The spotlight overlay: on a full-screen image with the spotlight material, it darkens all but a
// circle and aims the overlay's pass-through (EventPermeate) at what the circle shows.
//
// The engine's spotlight shader takes the circle in screen pixels; the screens think in their own
// design units (1080 x 1920), so radii given here are design units and converted on the way in.
// It starts wide open over the whole canvas.
#include <array>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/resources/Material.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "game/Game.h"

namespace eng {
class Canvas;
}

namespace game {

class Guide : public Component {
public:
    Handle<Image> target;  // what the circle shows; prefab field "target"
    MaterialPtr material;  // the overlay's
    float current = 0;     // the radius that clears the whole canvas, in canvas units
    std::array<Vec2, 4> corners{};
    Handle<Canvas> canvas;  // the overlay's canvas

    // The overlay's pass-through now hands taps on to the target's object.
    void UpdateTarget();
    // A screen point in the local coordinates of the canvas's rectangle.
    static Vec2 WordToCanvasPos(const Canvas& canvas, Vec2 screenPoint);

    // Uses m as the overlay's material (a screen's own copy) and opens it over the whole canvas.
    void SetMaterial(MaterialPtr m);
    // The circle's radius, in design units of the overlay's screen.
    void SetRadius(float radius);
    float Radius() const;
    // Linear, bound to the overlay (it dies with it).
    TweenPtr TweenRadius(float radius, float seconds);
    // Centres the circle on rec's rectangle, whatever its pivot.
    void CenterOn(const RectTransform& rec);

    void Load(const Fields& f) override;
    void RemapRefs(const CloneMap& map) override;

protected:
    void Awake() override;

private:
    // Screen pixels per design unit of the overlay.
    float Unit() const;
};

}  // namespace game
