#include "engine/ui/CanvasScaler.h"

#include <cmath>
#include <string>

#include "engine/core/Fields.h"

namespace eng {

float CanvasScaler::ComputeScale(Vec2 screen) const {
    if (scaleMode == ScaleMode::ConstantPixelSize) return constantScaleFactor > 0 ? constantScaleFactor : 1;
    if (!(screen.x > 0) || !(screen.y > 0) || !(referenceResolution.x > 0) || !(referenceResolution.y > 0))
        return 1;
    float match = std::clamp(matchWidthOrHeight, 0.f, 1.f);
    float lw = std::log2(screen.x / referenceResolution.x);
    float lh = std::log2(screen.y / referenceResolution.y);
    return std::exp2(lw + (lh - lw) * match);
}

void CanvasScaler::Load(const Fields& f) {
    std::string mode = f.String("scaleMode", "ScaleWithScreenSize");
    if (mode == "ConstantPixelSize") {
        scaleMode = ScaleMode::ConstantPixelSize;
    } else if (mode == "ScaleWithScreenSize") {
        scaleMode = ScaleMode::ScaleWithScreenSize;
    } else {
        f.Fault("CanvasScaler: unknown scaleMode '" + mode + "', using ScaleWithScreenSize");
    }
    referenceResolution = f.Vector2("referenceResolution", referenceResolution);
    if (!(referenceResolution.x > 0) || !(referenceResolution.y > 0)) {
        f.Fault("CanvasScaler: referenceResolution must be positive, using 1080x1920");
        referenceResolution = {1080, 1920};
    }
    matchWidthOrHeight = std::clamp(f.Number("matchWidthOrHeight", matchWidthOrHeight), 0.f, 1.f);
    constantScaleFactor = f.Number("scaleFactor", constantScaleFactor);
}

}  // namespace eng
