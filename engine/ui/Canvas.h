#pragma once
// The root of a UI tree. A root canvas (no Canvas above it) is fitted to the screen when it is
// enabled and every Layout:
// its size is the screen divided by the scale factor, its local scale is the factor and it is
// centred, so children are laid out in canvas units. Root canvases draw in sortingOrder, then in
// scene order; a nested canvas draws in the hierarchy order of its parent canvas, unless it
// overrides the sorting: then it draws (and takes hits) among the root canvases by its own
// sortingOrder, so a toast in the normal layer can show above the pop-up layer.
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/UIComponent.h"

namespace eng {

class Canvas : public UIComponent {
public:
    int sortingOrder = 0;
    bool overrideSorting = false;  // a nested canvas only

    // Screen pixels per canvas unit: the root canvas's CanvasScaler, or 1 without one.
    float scaleFactor() const;
    bool isRootCanvas() const;
    // The outermost canvas above (or this one).
    Canvas* rootCanvas() const;
    // Fits the transform to a screen of the given pixel size (the UI system calls it each Layout).
    void FitToScreen(Vec2 screen);

    // The canvases enabled now, in any scene: the UI system picks the nested ones that override
    // the sorting from here instead of searching every object of the scene each frame.
    static const std::vector<Canvas*>& Enabled();

    ~Canvas() override;
    Kind uiKind() const override { return Kind::Canvas; }
    void Load(const Fields& f) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace eng
