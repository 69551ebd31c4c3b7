// The picture's zoom and pan: two fingers and the desktop wheel, within the board's limits, and
// the picture never leaving its window.
#include "BoardGame.h"
#include "engine/input/Input.h"
#include "engine/ui/ScrollRect.h"
#include "game/boards/FindItemsContent.h"
#include "game/boards/ItemInFind.h"

namespace game {
namespace {

class ZoomTest : public BoardGame {
protected:
    void SetUp() override {
        BoardGame::SetUp();
        Boot().Frames(2);
        ASSERT_NE(UIManager::Instance(), nullptr);
        SkipTutorial();
        CountEvents({"WrongOperation"});
        picture_ = Level()->Find("Content/mask/BG");
        window_ = Level()->Find("Content/mask");
        ASSERT_TRUE(picture_ && window_);
    }
    float Zoom() const { return picture_->transform().localScale.x; }
    // The picture covers its window: no gap at any edge.
    void ExpectCoversWindow(const std::string& when) const {
        const Rect p = picture_->transform().WorldRect(), w = window_->transform().WorldRect();
        EXPECT_LE(p.x, w.x + 0.5f) << when;
        EXPECT_LE(p.y, w.y + 0.5f) << when;
        EXPECT_GE(p.x + p.width, w.x + w.width - 0.5f) << when;
        EXPECT_GE(p.y + p.height, w.y + w.height - 0.5f) << when;
    }
    GameObject* picture_ = nullptr;
    GameObject* window_ = nullptr;
};

TEST_F(ZoomTest, PinchZoomsAroundTheFingersWithinOneToSix) {
    // The point between the fingers stays under them.
    const Vec2 at{300, 1920 - 600};
    const Vec2 local = picture_->transform().InverseTransformPoint(at);
    ASSERT_TRUE(host_->Run("pinch 300 600 2 0.5"));
    EXPECT_NEAR(Zoom(), 2, 0.05);
    const Vec2 after = picture_->transform().TransformPoint(local);
    EXPECT_NEAR(after.x, at.x, 3);
    EXPECT_NEAR(after.y, at.y, 3);
    ExpectCoversWindow("after zooming in");

    ASSERT_TRUE(host_->Run("pinch 540 850 10 0.5"));
    EXPECT_FLOAT_EQ(Zoom(), 6);
    ExpectCoversWindow("at the largest zoom");
    ASSERT_TRUE(host_->Run("pinch 900 1400 0.05 0.5"));
    EXPECT_FLOAT_EQ(Zoom(), 1);
    ExpectCoversWindow("zoomed back out");
    // The end of a pinch is no tap on the picture.
    EXPECT_EQ(Events("WrongOperation"), 0);
}

TEST_F(ZoomTest, TheWheelZoomsTooAndNeverFindsWhatIsUnderIt) {
    // Over an item: the wheel's pinch fingers must not press it.
    ItemInFind* item =
        Level()->Find("Content/mask/BG/trsItemInFindGrid")->GetChild(0)->GetComponent<ItemInFind>();
    const Vec3 p = item->transform().position();
    const Vec2 over{p.x, p.y};
    for (int i = 0; i < 40; ++i) {
        eng::Input::InjectWheel(over, 1);
        host_->Frames(1);
    }
    host_->Wait(0.5);
    EXPECT_FLOAT_EQ(Zoom(), 6);
    ExpectCoversWindow("wheel in");
    for (int i = 0; i < 60; ++i) {
        eng::Input::InjectWheel({100, 300}, -1);
        host_->Frames(1);
    }
    host_->Wait(0.5);
    EXPECT_FLOAT_EQ(Zoom(), 1);
    ExpectCoversWindow("wheel out");
    EXPECT_FALSE(SentEvent("CUSTOM", "PD-L56-F1", "1.0.0"));
    EXPECT_EQ(Events("WrongOperation"), 0);
}

TEST_F(ZoomTest, OneFingerPansAZoomedPictureButNotPastItsEdges) {
    ASSERT_TRUE(host_->Run("pinch 540 850 3 0.3"));
    ASSERT_NEAR(Zoom(), 3, 0.1);
    const Vec3 before = picture_->transform().position();
    ASSERT_TRUE(host_->Run("drag 700 850 400 700 0.3"));
    host_->Frames(5);
    const Vec3 moved = picture_->transform().position();
    EXPECT_LT(moved.x, before.x - 100);
    // Far past the edge: held at it.
    ASSERT_TRUE(
        host_->Run("drag 100 400 1000 1400 0.2\ndrag 100 400 1000 1400 0.2\ndrag 100 400 1000 1400 0.2"));
    host_->Wait(1);
    ExpectCoversWindow("panned to a corner");
    EXPECT_EQ(Events("WrongOperation"), 0);
}

// Two fingers moving together carry the picture with their centre; the one-finger scroll view
// stays out of it while both touch.
TEST_F(ZoomTest, TwoFingersPanThePictureWithTheirCentre) {
    ASSERT_TRUE(host_->Run("pinch 540 850 3 0.3"));
    host_->Wait(0.5);
    ASSERT_NEAR(Zoom(), 3, 0.1);
    auto* scroll = window_->GetComponent<ScrollRect>();
    ASSERT_NE(scroll, nullptr);
    ASSERT_TRUE(scroll->enabled());
    Vec2 a{440, 1920 - 850}, b{640, 1920 - 850};
    const Vec2 local = picture_->transform().InverseTransformPoint((a + b) * 0.5f);
    eng::Input::InjectPointerDown(1, a);
    eng::Input::InjectPointerDown(2, b);
    host_->Frames(2);
    EXPECT_FALSE(scroll->enabled());
    const Vec2 step{-6, 4};  // 120 units left and 80 up in all
    for (int i = 0; i < 20; ++i) {
        a += step;
        b += step;
        eng::Input::InjectPointerMove(1, a);
        eng::Input::InjectPointerMove(2, b);
        host_->Frames(1);
    }
    EXPECT_FALSE(scroll->enabled());
    const Vec2 under = picture_->transform().TransformPoint(local);
    const Vec2 centre = (a + b) * 0.5f;
    EXPECT_NEAR(under.x, centre.x, 3);
    EXPECT_NEAR(under.y, centre.y, 3);
    EXPECT_NEAR(Zoom(), 3, 0.1);
    eng::Input::InjectPointerUp(1, a);
    eng::Input::InjectPointerUp(2, b);
    host_->Frames(2);
    EXPECT_TRUE(scroll->enabled());
    ExpectCoversWindow("after the pan");
    EXPECT_EQ(Events("WrongOperation"), 0);
}

}  // namespace
}  // namespace game
