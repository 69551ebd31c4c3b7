#include <memory>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask.h"
#include "tests/engine/ui/VisFixture.h"

namespace eng::vis {
namespace {

uint8_t AlphaOf(const DrawList& l, size_t vertex) {
    return l.vertices[vertex].a;
}

TEST_F(VisScene, DrawOrderFollowsHierarchyThenSortingOrder) {
    GameObject* popup = MakeCanvas("Popup", 2);
    GameObject* main = MakeCanvas("Main", 0);
    ImageBox("popupImage", popup, {0, 0}, {10, 10}, {0, 0, 1, 1});
    ImageBox("first", main, {0, 0}, {10, 10}, {1, 0, 0, 1});
    GameObject* second = ImageBox("second", main, {0, 0}, {10, 10}, {0, 1, 0, 1})->gameObject();
    ImageBox("child", second, {0, 0}, {10, 10}, {1, 1, 0, 1});
    const DrawList& l = ui.BuildDrawList();
    ASSERT_EQ(l.vertices.size(), 16u);
    auto rgbAt = [&](size_t quad) {
        const Vertex& v = l.vertices[quad * 4];
        return (v.r > 128 ? 4 : 0) | (v.g > 128 ? 2 : 0) | (v.b > 128 ? 1 : 0);
    };
    EXPECT_EQ(rgbAt(0), 4) << "first sibling first";
    EXPECT_EQ(rgbAt(1), 2);
    EXPECT_EQ(rgbAt(2), 6) << "children over their parent";
    EXPECT_EQ(rgbAt(3), 1) << "the higher canvas last, on top";
    second->SetAsFirstSibling();
    ui.BuildDrawList();
    EXPECT_EQ(rgbAt(0), 2);
    EXPECT_EQ(rgbAt(2), 4);
}

// A toast in the normal layer shows above the pop-up layer: a nested canvas that overrides the
// sorting draws, and takes hits, by its own order, at the place its parents give it.
TEST_F(VisScene, NestedCanvasOverridingTheSortingDrawsAndHitsByItsOwnOrder) {
    GameObject* main = MakeCanvas("Main", 0);
    GameObject* popup = MakeCanvas("Popup", 10);
    GameObject* toast = Box("toast", main, {100, 0}, {200, 200});
    ImageBox("strip", toast, {0, 0}, {200, 200}, {1, 0, 0, 1});
    ImageBox("after", main, {0, 0}, {10, 10}, {0, 1, 0, 1});
    GameObject* dim = ImageBox("dim", popup, {0, 0}, {1080, 1920}, {0, 0, 1, 1})->gameObject();
    auto rgbAt = [&](const DrawList& l, size_t quad) {
        const Vertex& v = l.vertices[quad * 4];
        return (v.r > 128 ? 4 : 0) | (v.g > 128 ? 2 : 0) | (v.b > 128 ? 1 : 0);
    };
    const Vec2 onToast{540 + 100, 960};
    EXPECT_EQ(rgbAt(ui.BuildDrawList(), 0), 4) << "without the override it draws in its parent's order";
    EXPECT_EQ(TopHit(onToast), dim);

    auto* own = toast->AddComponent<Canvas>();
    own->overrideSorting = true;
    own->sortingOrder = 20;
    ui.Layout();
    const DrawList& l = ui.BuildDrawList();
    ASSERT_EQ(l.vertices.size(), 12u);
    EXPECT_EQ(rgbAt(l, 0), 2) << "the rest of its parent canvas";
    EXPECT_EQ(rgbAt(l, 1), 1) << "the pop-up layer";
    EXPECT_EQ(rgbAt(l, 2), 4) << "the toast last, on top";
    EXPECT_NEAR(l.vertices[8].x, 540 + 100 - 100, 0.5f) << "placed where its parents put it";
    EXPECT_EQ(TopHit(onToast)->name(), "strip");
    EXPECT_EQ(ui.designCanvas(), main->GetComponent<Canvas>()) << "design units stay the root's";
}

TEST_F(VisScene, AlphaMultipliesThroughNestedGroups) {
    GameObject* canvas = MakeCanvas("Canvas");
    GameObject* outer = Box("outer", canvas, {0, 0}, {100, 100});
    outer->AddComponent<CanvasGroup>()->alpha = 0.5f;
    GameObject* inner = Box("inner", outer, {0, 0}, {100, 100});
    auto* innerGroup = inner->AddComponent<CanvasGroup>();
    innerGroup->alpha = 0.5f;
    Image* img = ImageBox("img", inner, {0, 0}, {10, 10}, {1, 1, 1, 0.8f});
    EXPECT_FLOAT_EQ(img->InheritedAlpha(), 0.2f);
    EXPECT_EQ(AlphaOf(ui.BuildDrawList(), 0), 51);  // 0.2 * 255
    innerGroup->ignoreParentGroups = true;
    EXPECT_FLOAT_EQ(img->InheritedAlpha(), 0.4f);
    EXPECT_EQ(AlphaOf(ui.BuildDrawList(), 0), 102);
    innerGroup->alpha = 0;
    EXPECT_TRUE(ui.BuildDrawList().vertices.empty()) << "invisible graphics are not drawn";
}

TEST_F(VisScene, BatchingMergesNeighboursWithTheSameTextureAndClip) {
    GameObject* canvas = MakeCanvas("Canvas");
    auto atlas = std::make_shared<Texture>(nullptr, 64, 64);
    auto other = std::make_shared<Texture>(nullptr, 64, 64);
    auto sprite = [](const TexturePtr& t) {
        auto s = std::make_shared<Sprite>();
        s->size = {32, 32};
        s->tiles.push_back({t, {0, 0, 32, 32}, {0, 0, 32, 32}});
        return s;
    };
    SpritePtr a = sprite(atlas), b = sprite(atlas), c = sprite(other);
    ImageBox("a", canvas, {0, 0}, {10, 10})->sprite = a;
    ImageBox("b", canvas, {20, 0}, {10, 10})->sprite = b;
    ImageBox("c", canvas, {40, 0}, {10, 10})->sprite = c;
    ImageBox("d", canvas, {60, 0}, {10, 10})->sprite = a;
    ImageBox("plain1", canvas, {0, 40}, {10, 10});
    ImageBox("plain2", canvas, {0, 60}, {10, 10});
    const DrawList& l = ui.BuildDrawList();
    ASSERT_EQ(l.commands.size(), 4u);
    EXPECT_EQ(l.commands[0].texture, atlas.get());
    EXPECT_EQ(l.commands[0].indexCount, 12u) << "a and b in one command";
    EXPECT_EQ(l.commands[1].texture, other.get());
    EXPECT_EQ(l.commands[2].texture, atlas.get()) << "not merged across c: order wins";
    EXPECT_EQ(l.commands[3].texture, nullptr);
    EXPECT_EQ(l.commands[3].indexCount, 12u);
    EXPECT_EQ(l.commands[3].firstIndex, 24u);
    EXPECT_EQ(l.indices.size(), 36u);

    // A clip splits a batch, and reaches the renderer in screen pixels, y down.
    GameObject* masked = Box("masked", canvas, {100, 200}, {50, 30});
    masked->AddComponent<RectMask>();
    ImageBox("inside", masked, {0, 0}, {10, 10});
    ui.BuildDrawList();
    ASSERT_EQ(l.commands.size(), 5u);
    EXPECT_EQ(l.commands[4].clip, (ClipRect{540 + 75, 1920 - (960 + 215), 50, 30}));
    EXPECT_FALSE(l.commands[3].clip.enabled());
}

TEST_F(VisScene, PartsOutsideTheirMaskOrWhollyTransparentAreLeftOut) {
    GameObject* canvas = MakeCanvas("Canvas");
    GameObject* masked = Box("masked", canvas, {0, 0}, {100, 100});
    masked->AddComponent<RectMask>();
    ImageBox("inside", masked, {0, 0}, {10, 10});
    ImageBox("across the edge", masked, {50, 0}, {20, 20});
    ImageBox("below the mask", masked, {0, -300}, {10, 10});  // a scrolled-away row
    Image* clear = ImageBox("clear", canvas, {300, 0}, {40, 40}, {1, 1, 1, 0});
    ImageBox("unmasked", canvas, {0, -300}, {10, 10});
    const DrawList& l = ui.BuildDrawList();
    EXPECT_EQ(l.indices.size(), 18u) << "inside, across the edge and unmasked";
    // Left out of the drawing only: a clear image still takes taps (a scroll view's viewport).
    EXPECT_EQ(TopHit({540 + 300, 960}), clear->gameObject());
}

TEST_F(VisScene, EmptyMaskHidesItsSubtree) {
    GameObject* canvas = MakeCanvas("Canvas");
    GameObject* masked = Box("masked", canvas, {0, 0}, {0, 30});
    masked->AddComponent<RectMask>();
    ImageBox("inside", masked, {0, 0}, {10, 10});
    EXPECT_TRUE(ui.BuildDrawList().vertices.empty());
}

TEST_F(VisScene, ScaledCanvasMapsToScreenPixels) {
    SetScreen(540, 960);  // half the reference: scale 0.5
    GameObject* canvas = MakeCanvas("Canvas");
    GameObject* g = scene.CreateObject("topLeft", canvas);
    g->transform().Set({0, 1}, {0, 1}, {0, 1}, {100, -200}, {400, 300});
    g->AddComponent<Image>();
    ui.Layout();
    const DrawList& l = ui.BuildDrawList();
    ASSERT_EQ(l.vertices.size(), 4u);
    // Bottom-left corner: design (100, 500) -> screen (50, 250), y down.
    EXPECT_FLOAT_EQ(l.vertices[0].x, 50);
    EXPECT_FLOAT_EQ(l.vertices[0].y, 250);
    EXPECT_FLOAT_EQ(l.vertices[2].x, 250);
    EXPECT_FLOAT_EQ(l.vertices[2].y, 100);
}

}  // namespace
}  // namespace eng::vis
