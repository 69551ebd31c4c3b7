#pragma once
// Keeps its rect at an aspect ratio (width / height), centred on its parent: the largest such rect
// inside the parent (FitInParent) or the smallest that covers it (EnvelopeParent), so a full-screen
// picture fills any screen shape without stretching. Prefab fields: "aspectMode" None |
// FitInParent | EnvelopeParent, "aspectRatio" (a positive number).
#include "engine/ui/UIComponent.h"

namespace eng {

class AspectRatioFitter : public UIComponent {
public:
    enum class AspectMode { None, FitInParent, EnvelopeParent };
    AspectMode aspectMode = AspectMode::None;
    float aspectRatio = 1;

    void SetLayout();

    Kind uiKind() const override { return Kind::AspectRatioFitter; }
    void Load(const Fields& f) override;
};

}  // namespace eng
