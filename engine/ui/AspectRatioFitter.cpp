#include "engine/ui/AspectRatioFitter.h"

#include <algorithm>
#include <string>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"

namespace eng {

void AspectRatioFitter::SetLayout() {
    if (!gameObject() || aspectMode == AspectMode::None || !(aspectRatio > 0)) return;
    RectTransform& t = transform();
    RectTransform* parent = t.parent();
    if (!parent) return;
    const Vec2 p = parent->size();
    const float w = aspectMode == AspectMode::FitInParent ? std::min(p.x, p.y * aspectRatio)
                                                          : std::max(p.x, p.y * aspectRatio);
    t.anchorMin = t.anchorMax = {0.5f, 0.5f};
    t.SetSize({w, w / aspectRatio});
}

void AspectRatioFitter::Load(const Fields& f) {
    if (f.Has("aspectMode")) {
        const std::string m = f.String("aspectMode");
        if (m == "None")
            aspectMode = AspectMode::None;
        else if (m == "FitInParent")
            aspectMode = AspectMode::FitInParent;
        else if (m == "EnvelopeParent")
            aspectMode = AspectMode::EnvelopeParent;
        else
            f.Fault("AspectRatioFitter: unknown aspectMode '" + m +
                    "' (None, FitInParent or EnvelopeParent)");
    }
    aspectRatio = f.Number("aspectRatio", aspectRatio);
    if (!(aspectRatio > 0)) {
        f.Fault("AspectRatioFitter: aspectRatio must be positive");
        aspectRatio = 1;
    }
}

}  // namespace eng
