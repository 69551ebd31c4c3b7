// Levels played on the headless host: taps on items and on bare picture, drags, the win, the
// progress fields and the analytics they send, the strip's slots and the found items' marks.
#include <SDL.h>

#include "BoardGame.h"
#include "engine/platform/Vibration.h"
#include "engine/ui/Image.h"
#include "game/boards/FindItemsContent.h"
#include "game/boards/ItemInFind.h"
#include "game/boards/ItemNeedFound.h"
#include "game/levels/ItemDrags.h"

namespace game {
namespace {

class PlayLevelTest : public BoardGame {
protected:
    void SetUp() override {
        BoardGame::SetUp();
        Boot().Frames(2);
        ASSERT_NE(UIManager::Instance(), nullptr);
        SkipTutorial();
        CountEvents({"WrongOperation", "ShowAddBrainTips", "StopTipAni", "InitStage"});
    }
    FindItemsContent* Board() {
        GameObject* level = Level();
        GameObject* content = level ? level->Find("Content") : nullptr;
        return content ? content->GetComponent<FindItemsContent>() : nullptr;
    }
    bool Tap(int item) { return host_->Run("tap-object trsItemInFindGrid/#" + std::to_string(item)); }
    // A point of the picture with no item under it (the fixture's clutter, which takes no taps).
    bool TapBare() { return host_->Run("tap 540 850"); }
    bool Ticked(int slot) {
        return Board()->itemNeedFounds[static_cast<size_t>(slot)]->imgFound->gameObject()->activeSelf();
    }
};

TEST_F(PlayLevelTest, EveryItemFliesLandsAndTicksAndTheLastLandingWins) {
    FindItemsContent* board = Board();
    ASSERT_NE(board, nullptr);
    ASSERT_TRUE(board->ready());
    EXPECT_EQ(ui().GetUILevelName(1), "UIFindItemsLevel56");
    EXPECT_TRUE(SentEvent("CUSTOM", "Enter-01-56", "1.0.0"));
    EXPECT_TRUE(SentEvent("LEVEL", "1", "ENTER"));
    const int items = static_cast<int>(board->itemInFinds.size());
    ASSERT_EQ(items, 8);

    for (int i = 0; i < items; ++i) {
        ItemInFind* item = board->itemInFinds[static_cast<size_t>(i)].get();
        ASSERT_TRUE(Tap(i)) << host_->error();
        EXPECT_TRUE(SentEvent("CUSTOM", "PD-L56-F" + std::to_string(i + 1), "1.0.0"));
        // Popping and flying above the picture: the level takes no input, nothing is counted yet.
        EXPECT_EQ(item->gameObject()->parent(), board->gameObject());
        EXPECT_FALSE(Level()->GetComponent<CanvasGroup>()->blocksRaycasts);
        host_->Wait(0.6);
        EXPECT_FALSE(item->isFinish);
        EXPECT_FALSE(Ticked(i));
        host_->Wait(1.0);
        EXPECT_TRUE(item->isFinish) << i;
        EXPECT_TRUE(Ticked(i)) << i;
        EXPECT_EQ(item->gameObject()->parent(), board->trsItemInFindGrid.get());
        EXPECT_EQ(item->gameObject()->GetSiblingIndex(), i);
        if (i + 1 < items) {
            EXPECT_TRUE(Level()->GetComponent<CanvasGroup>()->blocksRaycasts);
            EXPECT_FALSE(ui().GetUIIsOpened("UILevelPass")) << "won before the last landing";
        }
    }
    EXPECT_TRUE(board->foundIds.empty());
    EXPECT_TRUE(ui().GetUIActive("UILevelPass"));
    EXPECT_EQ(Events("StopTipAni"), 1);
    EXPECT_EQ(Events("WrongOperation"), 0);
    // Its value is the seconds the level took: eight taps of about 1.6 s each.
    std::string passValue;
    for (const auto& c : bridge_->calls())
        if (c.method == "Event" && c.args.size() == 3 && c.args[1].String() == "Pass-01-56")
            passValue = c.args[2].String();
    ASSERT_FALSE(passValue.empty());
    EXPECT_NEAR(std::stoi(passValue), 13, 2);
    EXPECT_TRUE(SentEvent("LEVEL", "1", "PASS"));
    EXPECT_EQ(record().UnlockHightestFindItemsLevel, 2);
    EXPECT_EQ(record().PassHighestLevel, 1);
    EXPECT_EQ(record().EnterHightestFindItemsLevel, 1);
}

TEST_F(PlayLevelTest, BarePictureShowsTheCrossAndFreezesInputForASecond) {
    const int vibrations = eng::Vibration::count();
    ASSERT_TRUE(TapBare());
    EXPECT_EQ(Events("WrongOperation"), 1);
    EXPECT_EQ(ui().curLevelFaultsTimes, 1);
    EXPECT_EQ(eng::Vibration::count(), vibrations + 1);
    ASSERT_TRUE(ui().imgWrong);
    GameObject* cross = ui().imgWrong->gameObject();
    EXPECT_TRUE(cross->activeInHierarchy());
    EXPECT_EQ(cross->parent(), ui().popUI.get());
    // At the tap: 540, 850 on the design canvas (y down) is 540, 1070 in world pixels (y up).
    EXPECT_NEAR(cross->transform().position().x, 540, 1);
    EXPECT_NEAR(cross->transform().position().y, 1920 - 850, 1);

    // Frozen: a tap on an item inside that second does nothing.
    ASSERT_TRUE(Tap(0));
    EXPECT_FALSE(SentEvent("CUSTOM", "PD-L56-F1", "1.0.0"));
    host_->Wait(1.0);
    EXPECT_TRUE(Level()->GetComponent<CanvasGroup>()->blocksRaycasts);
    ASSERT_TRUE(Tap(0));
    EXPECT_TRUE(SentEvent("CUSTOM", "PD-L56-F1", "1.0.0"));
    // The cross fades out and hides itself 2 s after the tap.
    host_->Wait(1.2);
    EXPECT_FALSE(cross->activeSelf());
}

TEST_F(PlayLevelTest, SecondFaultOffersMoreHintsOnceAndVibrationFollowsTheSetting) {
    record().isVibrate = false;
    const int vibrations = eng::Vibration::count();
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(TapBare());
        host_->Wait(1.1);
    }
    EXPECT_EQ(Events("WrongOperation"), 3);
    EXPECT_EQ(Events("ShowAddBrainTips"), 1);
    EXPECT_EQ(eng::Vibration::count(), vibrations);
    // Opening a level starts the count again.
    ui().OpenLevel(1);
    host_->Frames(2);
    ASSERT_TRUE(TapBare());
    host_->Wait(1.1);
    ASSERT_TRUE(TapBare());
    EXPECT_EQ(Events("ShowAddBrainTips"), 2);
}

TEST_F(PlayLevelTest, FoundItemTappedAgainOnlyPops) {
    ASSERT_TRUE(Tap(2));
    host_->Wait(1.5);
    ASSERT_TRUE(Board()->itemInFinds[2]->isFinish);
    const size_t calls = bridge_->calls().size();
    ASSERT_TRUE(Tap(2));
    host_->Wait(0.5);
    EXPECT_EQ(bridge_->calls().size(), calls);  // no analytics: nothing counted
    EXPECT_EQ(Board()->foundIds.size(), 7u);
    EXPECT_EQ(Events("WrongOperation"), 0);
    EXPECT_EQ(Board()->itemInFinds[2]->gameObject()->parent(), Board()->trsItemInFindGrid.get());
    EXPECT_TRUE(Level()->GetComponent<CanvasGroup>()->blocksRaycasts);
}

TEST_F(PlayLevelTest, DragBackToItsStartIsAWrongTapADragElsewhereIsNot) {
    // The drag begins where the finger has passed the threshold; it ends elsewhere: a pan.
    ASSERT_TRUE(host_->Run("drag 540 850 700 900 0.3"));
    host_->Frames(2);
    EXPECT_EQ(Events("WrongOperation"), 0);

    // Through the picture's relay, as the event system calls it: press, the drag begins past
    // the threshold, wanders, and the release comes exactly where the drag began.
    ItemDrags* relay = Board()->itemDrags.get();
    ASSERT_NE(relay, nullptr);
    auto at = [&](Vec2 p) {
        eng::PointerEventData d;
        d.position = p;
        d.pointerCurrentRaycast = {relay->gameObject(), Vec3(p), 1};
        return d;
    };
    const Vec2 start{540, 1070}, begin{600, 1070}, away{700, 1000};
    auto press = at(start), b1 = at(begin), w = at(away), back = at(begin);
    relay->OnPointerDown(press);
    relay->OnBeginDrag(b1);
    relay->OnDrag(b1);
    relay->OnDrag(w);
    relay->OnDrag(back);
    relay->OnPointerUp(back);
    relay->OnEndDrag(back);
    EXPECT_EQ(Events("WrongOperation"), 1);
}

TEST_F(PlayLevelTest, ItemWhoseSlotIsOutOfViewScrollsTheStripFirst) {
    ItemNeedFound* last = Board()->itemNeedFounds[7].get();
    const float before = last->iconPos().x;
    ASSERT_GT(before, 1080) << "the fixture's last slot starts out of view";
    ASSERT_TRUE(Tap(7));
    host_->Wait(0.25);
    EXPECT_LT(last->iconPos().x, 1080);
    host_->Wait(1.3);
    EXPECT_TRUE(Board()->itemInFinds[7]->isFinish);
}

// Where slot i lies against the strip's viewport: the share of it in view.
float ShareInView(FindItemsContent* board, int i) {
    GameObject* viewport = board->gameObject()->Find("SrollRectFindItems/Viewport");
    const Rect v = viewport->transform().WorldRect();
    const Rect r = board->itemNeedFounds[static_cast<size_t>(i)]->transform().WorldRect();
    const float seen = std::min(r.x + r.width, v.x + v.width) - std::max(r.x, v.x);
    return std::clamp(seen / r.width, 0.f, 1.f);
}

TEST_F(PlayLevelTest, MoreItemsThanSlotsInViewOneSlotPeeksAndTheStripMovesOn) {
    FindItemsContent* board = Board();
    ASSERT_EQ(board->itemNeedFounds.size(), 8u);
    // A phone shows five whole slots and part of the sixth, so a player sees that more follow.
    for (int i = 0; i < 5; ++i) EXPECT_FLOAT_EQ(ShareInView(board, i), 1) << i;
    EXPECT_GT(ShareInView(board, 5), 0.3f);
    EXPECT_LT(ShareInView(board, 5), 0.6f);
    EXPECT_EQ(ShareInView(board, 6), 0);
    EXPECT_EQ(ShareInView(board, 7), 0);

    // As items are found the strip moves on: the lowest slot still to fill leads, and once the
    // first five are ticked the last three are wholly in view.
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(Tap(i)) << host_->error();
        host_->Wait(1.6);
        ASSERT_TRUE(Ticked(i));
        EXPECT_FLOAT_EQ(ShareInView(board, i + 1), 1) << "after finding " << i;
    }
    for (int i = 5; i < 8; ++i) EXPECT_FLOAT_EQ(ShareInView(board, i), 1) << i;

    // Found out of order, an item whose slot lies behind the view brings its slot in before it
    // flies, and after it lands the strip goes back to the lowest slot still to fill.
    ui().OpenLevel(1);
    host_->Frames(2);
    board = Board();
    ASSERT_TRUE(Tap(7));
    host_->Wait(0.25);
    EXPECT_FLOAT_EQ(ShareInView(board, 7), 1);
    host_->Wait(1.4);
    EXPECT_TRUE(Ticked(7));
    EXPECT_FLOAT_EQ(ShareInView(board, 0), 1);
}

TEST_F(PlayLevelTest, SlotsSpreadOverAWideStrip) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    e.window.data1 = 1536;
    e.window.data2 = 2048;
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    host_->Frames(3);
    FindItemsContent* board = Board();
    const Rect v = board->gameObject()->Find("SrollRectFindItems/Viewport")->transform().WorldRect();
    // All eight fit a tablet's strip: all in view, spread from one end to the other, evenly.
    for (int i = 0; i < 8; ++i) EXPECT_FLOAT_EQ(ShareInView(board, i), 1) << i;
    const Rect first = board->itemNeedFounds[0]->transform().WorldRect();
    const Rect last = board->itemNeedFounds[7]->transform().WorldRect();
    EXPECT_NEAR(first.x - v.x, v.x + v.width - last.x - last.width, 1) << "as far from either end";
    EXPECT_LT(first.x - v.x, first.width / 2);
}

TEST_F(PlayLevelTest, AFoundItemIsDimmedUnderATickThatFadesIn) {
    // A turned and mirrored item, as the boards have them: its tick still stands upright.
    ui().OpenLevel(1);
    GameObject* turned = Level()->Find("Content/mask/BG/trsItemInFindGrid")->GetChild(3);
    turned->transform().localRotation = -25;
    turned->transform().localScale = {-1, 1, 1};
    host_->Frames(2);
    ItemInFind* item = Board()->itemInFinds[3].get();
    ASSERT_EQ(item->gameObject(), turned);
    EXPECT_EQ(turned->Find("imgFoundMark"), nullptr);
    EXPECT_EQ(item->imgSelf->color, Color::White());

    ASSERT_TRUE(Tap(3)) << host_->error();
    host_->Wait(1.3 + 0.1);
    ASSERT_TRUE(item->isFinish);
    GameObject* mark = turned->Find("imgFoundMark");
    ASSERT_NE(mark, nullptr);
    auto* tick = mark->GetComponent<Image>();
    EXPECT_LT(tick->color.a, 1) << "fading in";
    host_->Wait(ItemInFind::kMarkSeconds);
    EXPECT_FLOAT_EQ(tick->color.a, 1);
    EXPECT_EQ(item->imgSelf->color, ItemInFind::kFoundTint);
    EXPECT_FALSE(tick->raycastTarget);
    const Affine m = mark->transform().LocalToWorld();
    const Vec2 o = m.Apply({0, 0}), x = m.Apply({1, 0}) - o, y = m.Apply({0, 1}) - o;
    EXPECT_NEAR(x.x, y.y, 0.01f) << "upright and unmirrored";
    EXPECT_GT(x.x, 0);
    EXPECT_NEAR(x.y, 0, 0.01f);
    EXPECT_NEAR(y.x, 0, 0.01f);
    const Vec3 centre = turned->transform().position();
    EXPECT_NEAR(mark->transform().position().x, centre.x, 0.5f);
    EXPECT_NEAR(mark->transform().position().y, centre.y, 0.5f);

    // Tapped again, through its tick: it pops as before, counts nothing and keeps one mark.
    const size_t left = Board()->foundIds.size();
    ASSERT_TRUE(Tap(3)) << host_->error();
    host_->Frames(3);
    EXPECT_TRUE(item->imgCircle->gameObject()->activeSelf()) << "the ring pops";
    host_->Wait(0.5);
    EXPECT_EQ(Board()->foundIds.size(), left);
    EXPECT_EQ(Events("WrongOperation"), 0);
    int marks = 0;
    for (int i = 0; i < turned->childCount(); ++i) marks += turned->GetChild(i)->name() == "imgFoundMark";
    EXPECT_EQ(marks, 1);
    EXPECT_EQ(item->imgSelf->color, ItemInFind::kFoundTint);
    EXPECT_FALSE(Board()->itemInFinds[2]->isFinish);
    EXPECT_EQ(Level()->Find("Content/mask/BG/trsItemInFindGrid")->GetChild(2)->Find("imgFoundMark"), nullptr);
}

}  // namespace
}  // namespace game
