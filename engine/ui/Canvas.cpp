#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Screen.h"
#include "engine/ui/CanvasScaler.h"

namespace eng {

namespace {
std::vector<Canvas*>& EnabledList() {
    static std::vector<Canvas*> list;
    return list;
}
void Forget(Canvas* c) {
    auto& list = EnabledList();
    list.erase(std::remove(list.begin(), list.end(), c), list.end());
}
}  // namespace

const std::vector<Canvas*>& Canvas::Enabled() {
    return EnabledList();
}

Canvas::~Canvas() {
    Forget(this);
}

void Canvas::OnEnable() {
    Forget(this);
    EnabledList().push_back(this);
    // Fitted at once, not first at the frame's layout: what is laid out from the canvas's size in
    // the frame it comes up (a screen's Start, its first Update) sees the screen, not a default rect.
    if (isRootCanvas())
        FitToScreen({static_cast<float>(Screen::width()), static_cast<float>(Screen::height())});
}

void Canvas::OnDisable() {
    Forget(this);
}

Canvas* Canvas::rootCanvas() const {
    const Canvas* root = this;
    for (GameObject* g = gameObject() ? gameObject()->parent() : nullptr; g; g = g->parent())
        if (auto* c = g->GetComponent<Canvas>()) root = c;
    return const_cast<Canvas*>(root);
}

bool Canvas::isRootCanvas() const {
    return rootCanvas() == this;
}

float Canvas::scaleFactor() const {
    const Canvas* root = rootCanvas();
    auto* scaler = root->GetComponent<CanvasScaler>();
    if (!scaler || !scaler->enabled()) return 1;
    return scaler->ComputeScale({static_cast<float>(Screen::width()), static_cast<float>(Screen::height())});
}

void Canvas::FitToScreen(Vec2 screen) {
    if (!gameObject() || !(screen.x > 0) || !(screen.y > 0)) return;
    float s = scaleFactor();
    RectTransform& t = transform();
    t.anchorMin = t.anchorMax = t.pivot = {0.5f, 0.5f};
    t.sizeDelta = screen / s;
    t.localScale = {s, s, 1};
    t.localRotation = 0;
    if (t.parent()) {
        t.SetPosition({screen.x / 2, screen.y / 2, t.position().z});
    } else {
        t.anchoredPosition = screen / 2;
    }
}

void Canvas::Load(const Fields& f) {
    sortingOrder = f.Int("sortingOrder", sortingOrder);
    overrideSorting = f.Bool("overrideSorting", overrideSorting);
}

}  // namespace eng
