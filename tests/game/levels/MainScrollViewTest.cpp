// The carousel, played through the real game's pointer input: its rest position for the ring's
// size, the cards for organic and other players, drags (short ones too) and the two buttons.
#include <string>

#include "engine/resources/Prefab.h"
#include "engine/ui/Image.h"
#include "game/levels/MainScrollView.h"
#include "tests/game/boards/BoardGame.h"

namespace game {
namespace {

// Cards 500 wide, 36 apart: one card is 536 along the row, so the middle one of five sits at the
// viewport's centre with the content at rest at x = 0.
std::string CarouselPrefab(int cards, int inactive) {
    std::string children;
    for (int i = 0; i < cards + inactive; ++i) {
        if (i) children += ",";
        children += R"({"name": "card)" + std::to_string(i) + R"(", "size": [500, 600], "active": )" +
                    (i < cards ? "true" : "false") +
                    R"(, "components": [{"type": "Image", "color": "#fff4dcff"}],
                      "children": [{"name": "veil", "anchor": "stretch",
                                    "components": [{"type": "Image", "color": "#ababab00"}]}]})";
    }
    return R"({"name": "Carousel", "anchor": "center", "size": [1080, 700],
      "components": [{"type": "MainScrollView", "content": "Viewport/Content", "viewport": "Viewport",
                      "horizontal": true, "vertical": false}],
      "children": [{"name": "Viewport", "anchor": "stretch",
                    "components": [{"type": "Image", "color": "#00000000", "raycastTarget": true},
                                   {"type": "RectMask"}],
        "children": [
          {"name": "Content", "anchor": "center", "size": [100, 600],
           "components": [{"type": "HorizontalLayoutGroup", "spacing": 36, "childForceExpandWidth": false,
                           "childAlignment": "MiddleCenter"},
                          {"type": "ContentSizeFitter", "horizontalFit": "PreferredSize"}],
           "children": [)" +
           children + R"(]},
          {"name": "btnLeft", "anchor": "left", "pos": [20, 0], "size": [120, 120],
           "components": [{"type": "Image"}, {"type": "Button"}]},
          {"name": "btnRight", "anchor": "right", "pos": [-20, 0], "size": [120, 120],
           "components": [{"type": "Image"}, {"type": "Button"}]}]}]})";
}

class MainScrollViewTest : public BoardGame {
protected:
    void SetUp() override {
        BoardGame::SetUp();
        Boot().Frames(2);
        ASSERT_NE(UIManager::Instance(), nullptr);
    }
    MainScrollView* Build(int cards, int inactive = 0) {
        prefab_ = eng::Prefab::Parse("Prefabs/Test/Carousel", CarouselPrefab(cards, inactive));
        GameObject* root = prefab_ ? prefab_->Instantiate(host_->scene(), ui().popUI.get()) : nullptr;
        if (!root) return nullptr;
        host_->Frames(2);
        return root->GetComponent<MainScrollView>();
    }
    // The names of the ring's cards in the content's order.
    static std::string Ring(const MainScrollView& c) {
        std::string s;
        for (int i = 0; i < c.contentRect->childCount(); ++i)
            s += (i ? " " : "") + c.contentRect->GetChild(i)->name().substr(4);
        return s;
    }
    static float X(const MainScrollView& c) { return c.contentRect->transform().localPosition().x; }
    static float Veil(const MainScrollView& c, int i) {
        return c.contentRect->GetChild(i)->GetChild(0)->GetComponent<eng::Image>()->color.a;
    }
    static float Scale(const MainScrollView& c, int i) {
        return c.contentRect->GetChild(i)->transform().localScale.x;
    }
    eng::PrefabPtr prefab_;
};

TEST_F(MainScrollViewTest, TheRingRestsByItsSizeAndDropsTheHiddenCardForOrganicPlayers) {
    struct Case {
        int cards, inactive;
        bool organic;
        float rest;
        int ring;
    };
    const Case cases[] = {
        {5, 0, true, 0, 5},
        {4, 0, true, -268, 4},
        {4, 1, true, -268, 4},  // the hidden card leaves the ring
        {4, 1, false, 0, 5},    // and joins it for a non-organic player
    };
    for (const Case& k : cases) {
        record().isOrganic = k.organic;
        MainScrollView* c = Build(k.cards, k.inactive);
        ASSERT_NE(c, nullptr);
        const std::string what = std::to_string(k.cards) + "+" + std::to_string(k.inactive);
        EXPECT_FLOAT_EQ(X(*c), k.rest) << what;
        EXPECT_EQ(static_cast<int>(c->itemRects.size()), k.ring) << what;
        EXPECT_EQ(c->contentRect->childCount(), k.ring) << what;
        for (int i = 0; i < k.ring; ++i) {
            EXPECT_FLOAT_EQ(Scale(*c, i), i == 2 ? 1.f : 0.7f) << what << " card " << i;
            EXPECT_FLOAT_EQ(Veil(*c, i), i == 2 ? 0.f : 1.f) << what << " card " << i;
        }
        GameObject::Destroy(c->gameObject());
        host_->Frames(1);
    }
}

TEST_F(MainScrollViewTest, EvenAShortDragTurnsTheRingByOneWholeCard) {
    MainScrollView* c = Build(5);
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(Ring(*c), "0 1 2 3 4");
    // Just past the drag threshold to the right: the card left of the middle comes to the middle.
    ASSERT_TRUE(host_->Run("drag 540 960 590 960 0.1")) << host_->error();
    EXPECT_TRUE(c->isOndrag);
    host_->Wait(0.4);
    EXPECT_FALSE(c->isOndrag);
    EXPECT_EQ(Ring(*c), "4 0 1 2 3");
    EXPECT_FLOAT_EQ(X(*c), 0);
    host_->Wait(0.5);  // the looks' tweens end
    EXPECT_EQ(c->contentRect->GetChild(2)->name(), "card1");
    EXPECT_FLOAT_EQ(Scale(*c, 2), 1);
    EXPECT_FLOAT_EQ(Veil(*c, 2), 0);
    EXPECT_FLOAT_EQ(Scale(*c, 3), 0.7f);

    // To the left; a long drag turns it once a card's width is reached and then starts over, so
    // what is left of it turns it once more.
    ASSERT_TRUE(host_->Run("drag 540 960 490 960 0.1\nwait 0.4"));
    EXPECT_EQ(Ring(*c), "0 1 2 3 4");
    ASSERT_TRUE(host_->Run("drag 900 960 200 960 0.5\nwait 0.4"));
    EXPECT_EQ(Ring(*c), "2 3 4 0 1");
    EXPECT_FLOAT_EQ(X(*c), 0);
    EXPECT_FALSE(c->isOndrag);
}

TEST_F(MainScrollViewTest, TheButtonsTurnTheRingAndWaitForTheTurnToEnd) {
    MainScrollView* c = Build(5);
    ASSERT_NE(c, nullptr);
    c->btnRight->Press();
    c->btnRight->Press();  // ignored: the first turn is still running
    c->btnLeft->Press();   // ignored too
    host_->Wait(0.3);
    EXPECT_LT(X(*c), -100);  // gliding left
    host_->Wait(0.4);
    EXPECT_EQ(Ring(*c), "1 2 3 4 0");
    EXPECT_FLOAT_EQ(X(*c), 0);
    c->btnLeft->Press();
    host_->Wait(0.7);
    EXPECT_EQ(Ring(*c), "0 1 2 3 4");
    EXPECT_FLOAT_EQ(Veil(*c, 2), 0);
    EXPECT_FLOAT_EQ(Veil(*c, 3), 1);
}

}  // namespace
}  // namespace game
