#pragma once
// Runs the UI each frame: lays out (layout groups, root canvases fitted to the screen), then
// builds one draw list from every active root Canvas in sorting order (and hierarchy order inside
// a canvas) and hands it to the renderer. It is also the raycaster for pointer events.
#include <memory>

#include "engine/core/Math.h"
#include "engine/input/PointerEvents.h"
#include "engine/render/DrawList.h"

namespace eng {

class Scene;
class EventSystem;
class Renderer;
class Canvas;

class UISystem : public Raycaster {
public:
    static UISystem* Current();
    // Hooks into the scene's Layout and Draw phases; registers with the event system if given.
    UISystem(Scene& scene, EventSystem* events, Renderer* renderer);
    ~UISystem() override;
    UISystem(const UISystem&) = delete;
    UISystem& operator=(const UISystem&) = delete;

    void Layout();
    // Builds the frame's draw list (screen pixels, y down), without drawing.
    const DrawList& BuildDrawList();
    const DrawList& drawList() const { return list_; }
    void SetRenderer(Renderer* renderer) { renderer_ = renderer; }
    // Off: frames are laid out but neither built into a draw list nor drawn (a run that only reads
    // the layout, such as a check of every label, need not pay for pictures nobody looks at).
    void SetDrawing(bool on) { drawing_ = on; }

    void Raycast(Vec2 screenPoint, std::vector<RaycastResult>& out) override;

    // The design canvas: the first active root canvas (lowest sorting order). Coordinates on it are
    // canvas units from its top-left corner, y down, as input scripts and scene dumps use them.
    Canvas* designCanvas() const;
    Vec2 DesignToScreen(Vec2 design) const;  // to screen pixels, y up
    Vec2 ScreenToDesign(Vec2 screen) const;
    // An object's rectangle on the design canvas: left, top, width, height.
    Rect DesignRect(const GameObject& object) const;

private:
    struct Impl;
    void BuildList();
    Scene& scene_;
    EventSystem* events_;
    Renderer* renderer_;
    int layoutHook_ = 0, drawHook_ = 0;
    bool drawing_ = true;
    DrawList list_;
    std::unique_ptr<Impl> impl_;
};

void RegisterUIComponents();

}  // namespace eng
