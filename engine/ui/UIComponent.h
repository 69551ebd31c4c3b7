#pragma once
// Base of the UI's own drawing and layout components. The UI system walks every object each frame;
// one cast to this base and a switch on the kind is cheaper than one cast per component type.
#include "engine/core/Component.h"

namespace eng {

class UIComponent : public Component {
public:
    enum class Kind {
        Graphic,
        Canvas,
        CanvasScaler,
        CanvasGroup,
        RectMask,
        LayoutGroup,
        ContentSizeFitter,
        AspectRatioFitter
    };
    virtual Kind uiKind() const = 0;
};

}  // namespace eng
