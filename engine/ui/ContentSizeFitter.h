#pragma once
// Sizes its own rect to the preferred size of what it holds (a layout group on the same object, a
// Text, an Image's sprite), per axis.
#include "engine/ui/UIComponent.h"

namespace eng {

class ContentSizeFitter : public UIComponent {
public:
    enum class FitMode { Unconstrained, MinSize, PreferredSize };
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    void SetLayout();

    Kind uiKind() const override { return Kind::ContentSizeFitter; }
    void Load(const Fields& f) override;
};

}  // namespace eng
