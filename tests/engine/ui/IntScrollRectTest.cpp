#include <gtest/gtest.h>

#include "IntFixture.h"
#include "engine/ui/ScrollRect.h"

namespace eng::test {
namespace {

// A 200 x 200 view at (100, 100) with a 200 x 600 column hanging from its top edge.
class IntScrollRectTest : public IntUiTest {
protected:
    void SetUp() override {
        IntUiTest::SetUp();
        view = Make("Scroll", canvas, {100, 100, 200, 200});
        content = scene.CreateObject("Content", view);
        content->transform().Set({0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, 0}, {200, 600});
        sr = view->AddComponent<ScrollRect>();
        sr->content = content;
        sr->horizontal = false;
        sr->onValueChanged.AddListener([this](Vec2) { ++changes; });
    }
    Vec2 pos() const { return content->transform().anchoredPosition; }
    // A whole drag from `from` by `by` in `steps` moves, one frame each.
    void Drag(Vec2 from, Vec2 by, int steps = 1, bool end = true) {
        PointerEventData d = Pointer(from);
        ExecuteEvents::Execute(view, d, PointerEventKind::InitializePotentialDrag);
        ExecuteEvents::Execute(view, d, PointerEventKind::BeginDrag);
        for (int i = 1; i <= steps; ++i) {
            d.position = from + by * (static_cast<float>(i) / static_cast<float>(steps));
            ExecuteEvents::Execute(view, d, PointerEventKind::Drag);
            scene.Frame();
        }
        if (end) ExecuteEvents::Execute(view, d, PointerEventKind::EndDrag);
    }
    GameObject* view = nullptr;
    GameObject* content = nullptr;
    ScrollRect* sr = nullptr;
    int changes = 0;
};

TEST_F(IntScrollRectTest, ClampedDragStopsAtBothEdges) {
    sr->movementType = ScrollRect::MovementType::Clamped;
    sr->inertia = false;
    Drag({200, 200}, {30, -50});  // past the top; sideways is off
    EXPECT_EQ(pos(), (Vec2{0, 0}));
    EXPECT_FLOAT_EQ(sr->verticalNormalizedPosition(), 1);
    Drag({200, 200}, {0, 150});
    EXPECT_EQ(pos(), (Vec2{0, 150}));
    Drag({200, 200}, {0, 1000});
    EXPECT_EQ(pos(), (Vec2{0, 400}));
    EXPECT_FLOAT_EQ(sr->verticalNormalizedPosition(), 0);
    EXPECT_GT(changes, 0);
}

TEST_F(IntScrollRectTest, NormalizedPositionRoundTrips) {
    const struct { float normalized, anchoredY; } cases[] = {{1, 0}, {0.5f, 200}, {0, 400}, {0.25f, 300}};
    for (auto c : cases) {
        sr->SetVerticalNormalizedPosition(c.normalized);
        EXPECT_NEAR(pos().y, c.anchoredY, 0.01f) << c.normalized;
        EXPECT_NEAR(sr->verticalNormalizedPosition(), c.normalized, 1e-4f) << c.normalized;
    }
    // Content no wider than the view: nothing to scroll sideways.
    sr->SetHorizontalNormalizedPosition(0.7f);
    EXPECT_EQ(pos().x, 0);
    EXPECT_EQ(sr->horizontalNormalizedPosition(), 0);
}

TEST_F(IntScrollRectTest, ElasticOverDragStretchesThenSpringsBack) {
    sr->movementType = ScrollRect::MovementType::Elastic;
    Drag({200, 200}, {0, -100}, 4);
    float stretched = pos().y;
    EXPECT_LT(stretched, 0);
    EXPECT_GT(stretched, -100);  // rubber: less than the finger moved

    // The release velocity carries it a little further first; then it returns without passing the
    // edge.
    float highest = stretched;
    for (int i = 0; i < 60; ++i) {
        scene.Frame();
        highest = std::max(highest, pos().y);
        if (i == 15) {
            EXPECT_GT(pos().y, stretched / 2);
        }
    }
    EXPECT_LE(highest, 0.01f);
    EXPECT_NEAR(pos().y, 0, 0.05f);
    for (int i = 0; i < 120; ++i) scene.Frame();
    EXPECT_NEAR(pos().y, 0, 0.002f);
    EXPECT_EQ(sr->velocity(), (Vec2{0, 0}));
}

TEST_F(IntScrollRectTest, InertiaCarriesOnAndDecays) {
    sr->movementType = ScrollRect::MovementType::Clamped;
    Drag({200, 100}, {0, 100}, 5);
    float released = pos().y;
    EXPECT_GT(sr->velocity().y, 0);
    scene.Frame();
    EXPECT_GT(pos().y, released);
    for (int i = 0; i < 600; ++i) scene.Frame();
    EXPECT_EQ(sr->velocity(), (Vec2{0, 0}));
    EXPECT_LE(pos().y, 400);

    // StopMovement ends a glide at once.
    Drag({200, 300}, {0, -100}, 5);
    sr->StopMovement();
    float stopped = pos().y;
    scene.Frame();
    EXPECT_EQ(pos().y, stopped);
}

TEST_F(IntScrollRectTest, ScaledContentScrollsByItsDrawnSize) {
    // A 200 x 200 picture zoomed to 400 x 400 in the 200 x 200 view: 100 of slack each way.
    content->transform().Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 200});
    content->transform().localScale = {2, 2, 1};
    sr->horizontal = true;
    sr->movementType = ScrollRect::MovementType::Clamped;
    sr->inertia = false;
    Drag({200, 200}, {500, -500});
    EXPECT_EQ(pos(), (Vec2{100, -100}));
    EXPECT_EQ(sr->normalizedPosition(), (Vec2{0, 1}));
    Drag({200, 200}, {-1000, 1000});
    EXPECT_EQ(pos(), (Vec2{-100, 100}));
    sr->SetNormalizedPosition({0.5f, 0.5f});
    EXPECT_EQ(pos(), (Vec2{0, 0}));

    // Unscaled it fits the view and does not move.
    content->transform().localScale = {1, 1, 1};
    Drag({200, 200}, {80, 80});
    EXPECT_EQ(pos(), (Vec2{0, 0}));
}

TEST_F(IntScrollRectTest, WheelScrollsAndADisabledScrollRectTakesNothing) {
    sr->movementType = ScrollRect::MovementType::Clamped;
    sr->scrollSensitivity = 10;
    PointerEventData d = Pointer({200, 200});
    d.scrollDelta = -3;  // towards the user: what lies below comes up
    ExecuteEvents::Execute(view, d, PointerEventKind::Scroll);
    EXPECT_EQ(pos(), (Vec2{0, 30}));
    d.scrollDelta = 10;
    sr->OnScroll(d);
    EXPECT_EQ(pos(), (Vec2{0, 0}));

    sr->SetEnabled(false);
    sr->OnBeginDrag(d);
    d.position = {200, 300};
    sr->OnDrag(d);
    sr->OnScroll(d);
    EXPECT_EQ(pos(), (Vec2{0, 0}));
    EXPECT_FALSE(sr->dragging());
}

}  // namespace
}  // namespace eng::test
