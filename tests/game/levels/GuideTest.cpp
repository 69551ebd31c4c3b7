// The first-level tutorial played on the headless host: the zoom step, the slot step, the item
// step, the record saved when the item is tapped, and normal play afterwards.
#include "engine/ui/CanvasGroup.h"
#include "game/boards/ItemInFind.h"
#include "game/boards/ItemNeedFound.h"
#include "game/levels/UIGuide.h"
#include "game/util/Tool.h"
#include "tests/game/levels/OverlayGame.h"

namespace game {
namespace {

class GuideTest : public OverlayGame {
protected:
    void SetUp() override {
        OverlayGame::SetUp();
        if (HasFatalFailure()) return;
        CountEvents({"WrongOperation"});
    }
    UIGuide* Guide() {
        auto it = ui().uis.find("UIGuide");
        return it == ui().uis.end() ? nullptr : dynamic_cast<UIGuide*>(it->second.get());
    }
    bool LevelTakesInput() { return Level()->GetComponent<CanvasGroup>()->blocksRaycasts; }
    float Zoom() { return Board()->_t->transform().localScale.x; }
    Vec2 Center() {
        const Color c = Guide()->material1->GetVector("_Center");
        return {c.r, c.g};
    }
};

TEST_F(GuideTest, FirstRunTeachesZoomThenTheSlotThenTheItemAndIsDoneForGood) {
    UIGuide* guide = Guide();
    ASSERT_NE(guide, nullptr);
    ASSERT_TRUE(ui().GetUIActive("UIGuide"));
    EXPECT_EQ(guide->gameObject()->parent(), ui().popUI.get());

    // Step one: the hand over the picture, the pinch tip, input held while the board zooms.
    EXPECT_TRUE(guide->trsHand->activeSelf());
    EXPECT_TRUE(guide->imgBgTips1->gameObject()->activeSelf());
    EXPECT_EQ(guide->txtTips1->text(), "Two finger scalable picture");
    EXPECT_FALSE(guide->imgMask->gameObject()->activeSelf());
    EXPECT_FALSE(LevelTakesInput());
    // The board zooms to 3 and back twice while the hand flips once a second (the flips show
    // where the kit's hand pictures are in the content).
    auto hand = [&](const SpritePtr& s) { return !s || guide->imgHand->sprite == s; };
    host_->Wait(0.95);
    EXPECT_NEAR(Zoom(), 3, 0.05);
    EXPECT_TRUE(hand(guide->hand1));
    host_->Wait(0.1);
    EXPECT_TRUE(hand(guide->hand2));
    host_->Wait(0.9);
    EXPECT_NEAR(Zoom(), 1, 0.05);
    EXPECT_TRUE(hand(guide->hand2));
    host_->Wait(0.1);
    EXPECT_TRUE(hand(guide->hand1));
    ASSERT_TRUE(host_->Run("tap-object trsItemInFindGrid/#0"));
    EXPECT_FALSE(Flew(0)) << "the level is held during the zoom";
    host_->Wait(2.1);

    // Step two: the first slot in the spotlight, only the button reacts.
    EXPECT_NEAR(Zoom(), 1, 0.01);
    EXPECT_FALSE(guide->trsHand->activeSelf());
    EXPECT_FALSE(guide->imgBgTips1->gameObject()->activeSelf());
    EXPECT_TRUE(LevelTakesInput());
    EXPECT_TRUE(guide->imgMask->gameObject()->activeSelf());
    EXPECT_TRUE(guide->imgBgTips2->gameObject()->activeSelf());
    EXPECT_EQ(guide->txtTips2->text(), "Find this item in the picture");
    const Vec3 slot = Tool::Clear_Pivot_Offset(Board()->itemNeedFounds[0]->imgFound->transform());
    EXPECT_NEAR(Center().x, slot.x, 0.5);
    EXPECT_NEAR(Center().y, slot.y, 0.5);
    host_->Wait(0.6);
    EXPECT_NEAR(guide->guide->Radius(), 70, 0.01);
    ASSERT_TRUE(guide->btnStep2->gameObject()->activeInHierarchy());
    ASSERT_TRUE(TapUnder("trsItemInFindGrid/#0")) << host_->error();
    ASSERT_TRUE(host_->Run("tap 540 850"));
    host_->Frames(2);
    EXPECT_FALSE(Flew(0));
    EXPECT_EQ(Events("WrongOperation"), 0);

    // Step three: the spotlight and the hand on item 0; a tap beside it does nothing.
    ASSERT_TRUE(host_->Run("tap-object btnStep2"));
    EXPECT_FALSE(guide->imgBgTips2->gameObject()->activeSelf());
    EXPECT_FALSE(guide->btnStep2->gameObject()->activeSelf());
    EXPECT_TRUE(guide->imgMask->gameObject()->activeSelf());
    host_->Wait(0.7);
    ItemInFind* item = Board()->itemInFinds[0].get();
    const Vec3 spot = Tool::Clear_Pivot_Offset(item->imgSelf->transform());
    EXPECT_NEAR(Center().x, spot.x, 0.5);
    EXPECT_NEAR(Center().y, spot.y, 0.5);
    EXPECT_NEAR(guide->guide->Radius(), 80 * item->transform().localScale.x, 0.01);
    EXPECT_TRUE(guide->trsHand->activeSelf());
    EXPECT_NEAR(guide->trsHand->transform().position().x, item->transform().position().x, 0.5);
    ASSERT_TRUE(host_->Run("tap 540 850"));
    ASSERT_TRUE(TapUnder("trsItemInFindGrid/#1")) << host_->error();
    host_->Frames(2);
    EXPECT_FALSE(Flew(1));
    EXPECT_EQ(Events("WrongOperation"), 0);
    EXPECT_FALSE(record().IsFinishGuide);

    // The item through the spotlight: it flies, the tutorial is gone and the record saved.
    const int saves = Saves("PlayerData.txt");
    ASSERT_TRUE(host_->Run("tap-object trsItemInFindGrid/#0"));
    EXPECT_TRUE(Flew(0));
    EXPECT_TRUE(record().IsFinishGuide);
    EXPECT_GT(Saves("PlayerData.txt"), saves);
    host_->Frames(1);
    EXPECT_FALSE(ui().GetUIIsOpened("UIGuide"));
    host_->Wait(1.5);
    EXPECT_TRUE(item->isFinish);

    // Normal play, and the tutorial never comes back.
    ASSERT_TRUE(host_->Run("tap-object trsItemInFindGrid/#1"));
    EXPECT_TRUE(Flew(1));
    host_->Wait(1.5);
    ASSERT_TRUE(host_->Run("tap 540 850"));
    EXPECT_EQ(Events("WrongOperation"), 1);
    ui().OpenLevel(2);
    host_->Frames(3);
    EXPECT_FALSE(ui().GetUIIsOpened("UIGuide"));
}

TEST_F(GuideTest, StoppedBeforeTheItemStartsAgainWithTheNextBoard) {
    host_->Wait(4.7);
    ASSERT_TRUE(host_->Run("tap-object btnStep2"));
    // The level is left before the item is tapped: not finished, so the next board teaches again.
    ui().DestroyUI("UIGuide");
    ui().OpenLevel(2);
    host_->Frames(3);
    EXPECT_FALSE(record().IsFinishGuide);
    ASSERT_NE(Guide(), nullptr);
    EXPECT_TRUE(ui().GetUIActive("UIGuide"));
    EXPECT_TRUE(Guide()->trsHand->activeSelf());
}

}  // namespace
}  // namespace game
