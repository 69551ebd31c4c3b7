#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/VisFixture.h"

namespace eng::vis {
namespace {

// Takes hits on the left half of the screen only.
class LeftHalfOnly : public Component, public ICanvasRaycastFilter {
public:
    bool IsRaycastLocationValid(Vec2 p) const override { return p.x < 540; }
};

class VisRaycast : public VisScene {
protected:
    void SetUp() override {
        VisScene::SetUp();
        canvas = MakeCanvas("Canvas");
        below = ImageBox("below", canvas, {0, 0}, {600, 600})->gameObject();
        above = ImageBox("above", canvas, {0, 0}, {400, 400})->gameObject();
        ui.Layout();
    }
    GameObject* canvas = nullptr;
    GameObject* below = nullptr;
    GameObject* above = nullptr;
    const Vec2 centre{540, 960};
};

TEST_F(VisRaycast, LaterSiblingIsOnTopAndMissesFallThrough) {
    EXPECT_EQ(TopHit(centre), above);
    EXPECT_EQ(TopHit({540 + 250, 960}), below) << "outside above, inside below";
    EXPECT_EQ(TopHit({10, 10}), nullptr);
    std::vector<RaycastResult> hits;
    ui.Raycast(centre, hits);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].worldPosition.x, 540);

    above->GetComponent<Image>()->raycastTarget = false;
    EXPECT_EQ(TopHit(centre), below);
    above->GetComponent<Image>()->raycastTarget = true;
    above->SetActive(false);
    EXPECT_EQ(TopHit(centre), below);
    above->SetActive(true);
    above->GetComponent<Image>()->SetEnabled(false);
    EXPECT_EQ(TopHit(centre), below);
    EXPECT_EQ(above->AddComponent<Text>()->raycastTarget, false) << "texts take no hits by default";
    EXPECT_EQ(TopHit(centre), below);
}

TEST_F(VisRaycast, GroupThatDoesNotBlockLetsHitsThrough) {
    auto* group = above->AddComponent<CanvasGroup>();
    group->blocksRaycasts = false;
    EXPECT_EQ(TopHit(centre), below);
    // A child below that group is let through as well, unless it ignores its parents.
    GameObject* child = ImageBox("child", above, {0, 0}, {100, 100})->gameObject();
    EXPECT_EQ(TopHit(centre), below);
    auto* own = child->AddComponent<CanvasGroup>();
    own->ignoreParentGroups = true;
    EXPECT_EQ(TopHit(centre), child);
    group->SetEnabled(false);
    own->SetEnabled(false);
    EXPECT_EQ(TopHit(centre), child);
}

TEST_F(VisRaycast, RaycastFilterRefinesTheHit) {
    above->AddComponent<LeftHalfOnly>();
    EXPECT_EQ(TopHit({500, 960}), above);
    EXPECT_EQ(TopHit({600, 960}), below);
}

TEST_F(VisRaycast, RectMaskClipsHitsOfItsChildren) {
    GameObject* view = Box("view", canvas, {0, 0}, {200, 200});
    view->AddComponent<RectMask>();
    GameObject* inner = Box("inner", view, {0, 0}, {300, 300});
    GameObject* item = ImageBox("item", inner, {0, 0}, {1000, 100})->gameObject();
    ui.Layout();
    EXPECT_EQ(TopHit(centre), item);
    EXPECT_EQ(TopHit({540 + 150, 960}), above) << "the item reaches there, but the mask does not";
    // Nested masks intersect: a mask beside the first leaves nothing.
    inner->transform().anchoredPosition = {250, 0};
    inner->AddComponent<RectMask>();
    EXPECT_EQ(TopHit({540 + 150, 960}), above);
    EXPECT_EQ(TopHit({540 + 50, 960}), above) << "outside the inner mask";
    inner->transform().anchoredPosition = {50, 0};
    EXPECT_EQ(TopHit({540 + 50, 960}), item) << "inside both masks";
}

TEST_F(VisRaycast, HigherSortingOrderCanvasIsOnTop) {
    GameObject* popup = MakeCanvas("Popup", 5);
    GameObject* dim = ImageBox("dim", popup, {0, 0}, {100, 100})->gameObject();
    EXPECT_EQ(TopHit(centre), dim);
    // Later in the scene but sorted below.
    popup->GetComponent<Canvas>()->sortingOrder = -1;
    EXPECT_EQ(TopHit(centre), above);
}

}  // namespace
}  // namespace eng::vis
