#pragma once
// A scene with a UI system and one root canvas on a fixed screen, for the drawing-side UI tests.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/UISystem.h"

namespace eng::vis {

class VisScene : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterUIComponents();
        scene.MakeCurrent();
        SetScreen(1080, 1920);
    }
    void SetScreen(int w, int h) {
        Screen::Set(w, h, 420);
        ui.Layout();
    }
    // A root canvas with a scaler (1080 x 1920 reference).
    GameObject* MakeCanvas(const char* name, int sortingOrder = 0, float match = 0) {
        GameObject* g = scene.CreateObject(name);
        g->AddComponent<Canvas>()->sortingOrder = sortingOrder;
        g->AddComponent<CanvasScaler>()->matchWidthOrHeight = match;
        ui.Layout();
        return g;
    }
    // A child with anchors at a point and the given centre-pivot position and size.
    GameObject* Box(const char* name, GameObject* parent, Vec2 pos, Vec2 size) {
        GameObject* g = scene.CreateObject(name, parent);
        g->transform().Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, pos, size);
        return g;
    }
    Image* ImageBox(const char* name, GameObject* parent, Vec2 pos, Vec2 size, Color color = Color::White()) {
        Image* img = Box(name, parent, pos, size)->AddComponent<Image>();
        img->color = color;
        return img;
    }
    // The topmost hit under a screen point, or null.
    GameObject* TopHit(Vec2 screen) {
        std::vector<RaycastResult> hits;
        ui.Raycast(screen, hits);
        const RaycastResult* best = nullptr;
        for (auto& h : hits)
            if (!best || h.depth > best->depth) best = &h;
        return best ? best->gameObject : nullptr;
    }

    Scene scene;
    UISystem ui{scene, nullptr, nullptr};
};

inline void ExpectNear(Vec2 a, Vec2 b, const char* what, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps) << what;
    EXPECT_NEAR(a.y, b.y, eps) << what;
}

inline void ExpectRect(Rect a, Rect b, const char* what, float eps = 1e-2f) {
    EXPECT_NEAR(a.x, b.x, eps) << what;
    EXPECT_NEAR(a.y, b.y, eps) << what;
    EXPECT_NEAR(a.width, b.width, eps) << what;
    EXPECT_NEAR(a.height, b.height, eps) << what;
}

}  // namespace eng::vis
