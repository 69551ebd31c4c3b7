#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

using namespace eng;

namespace {

void ExpectNear(Vec2 a, Vec2 b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-3) << what;
    EXPECT_NEAR(a.y, b.y, 1e-3) << what;
}

TEST(RectTransform, AnchorsPivotAndSize) {
    Scene scene;
    GameObject* root = scene.CreateObject("root");
    root->transform().sizeDelta = {1080, 1920};
    root->transform().anchoredPosition = {540, 960};  // root centred on a 1080 x 1920 screen

    struct Case {
        const char* what;
        Vec2 aMin, aMax, pivot, pos, sizeDelta;
        Vec2 size, worldCenter;
    };
    const Case cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {100, 50}, {540, 960}},
        {"stretched", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {1080, 1920}, {540, 960}},
        {"inset", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -40}, {1040, 1880}, {540, 960}},
        {"top bar", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 200}, {1080, 200}, {540, 1820}},
        {"bottom-left", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 100}, {100, 100}, {60, 70}},
    };
    for (const Case& c : cases) {
        GameObject* g = scene.CreateObject(c.what, root);
        g->transform().Set(c.aMin, c.aMax, c.pivot, c.pos, c.sizeDelta);
        ExpectNear(g->transform().size(), c.size, c.what);
        ExpectNear(g->transform().WorldRect().center(), c.worldCenter, c.what);
    }
}

TEST(RectTransform, WorldPositionRoundTripsThroughScaledRotatedParent) {
    Scene scene;
    GameObject* p = scene.CreateObject("p");
    p->transform().anchoredPosition = {100, 200};
    p->transform().localScale = {2, 2, 1};
    p->transform().localRotation = 90;
    GameObject* c = scene.CreateObject("c", p);
    c->transform().SetPosition({150, 260, 0});
    ExpectNear(c->transform().position().xy(), {150, 260}, "world position kept");
    // 90 degrees and scale 2: world offset (50, 60) is local (30, -25).
    ExpectNear(c->transform().localPosition().xy(), {30, -25}, "local position");
    EXPECT_NEAR(c->transform().lossyScale().x, 2, 1e-5);
}

TEST(RectTransform, SetParentKeepsWorldPositionWhenAsked) {
    Scene scene;
    GameObject* a = scene.CreateObject("a");
    a->transform().anchoredPosition = {300, 300};
    a->transform().localScale = {0.5f, 0.5f, 1};
    GameObject* b = scene.CreateObject("b");
    b->transform().anchoredPosition = {100, 50};
    b->SetParent(a, true);
    ExpectNear(b->transform().position().xy(), {100, 50}, "stays");
    EXPECT_NEAR(b->transform().lossyScale().x, 1, 1e-5);
    b->SetParent(nullptr, false);
    ExpectNear(b->transform().position().xy(), b->transform().localPosition().xy(), "local kept");
}

}  // namespace
