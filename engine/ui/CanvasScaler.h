#pragma once
// Picks a root canvas's scale factor from the screen size. ScaleWithScreenSize blends the width and
// height ratios to the reference resolution in log space:
// scale = 2^lerp(log2(screenW / refW), log2(screenH / refH), matchWidthOrHeight).
#include "engine/core/Math.h"
#include "engine/ui/UIComponent.h"

namespace eng {

class CanvasScaler : public UIComponent {
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

    ScaleMode scaleMode = ScaleMode::ScaleWithScreenSize;
    Vec2 referenceResolution{1080, 1920};
    float matchWidthOrHeight = 0;   // 0: match width, 1: match height
    float constantScaleFactor = 1;  // ConstantPixelSize only

    // The factor for a screen of the given pixel size; 1 for sizes that make no sense.
    float ComputeScale(Vec2 screen) const;

    Kind uiKind() const override { return Kind::CanvasScaler; }
    void Load(const Fields& f) override;
};

}  // namespace eng
