#include "engine/render/Renderer.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/VisFixture.h"

namespace eng::vis {
namespace {

TEST_F(VisScene, TextRasterisesOnlyWhenItsPixelsChange) {
    RendererOptions opt;
    opt.headless = true;
    std::unique_ptr<Renderer> renderer = Renderer::Create(opt);
    if (!renderer) GTEST_SKIP() << "no offscreen video";
    GameObject* canvas = MakeCanvas("Canvas");
    GameObject* g = Box("label", canvas, {0, 0}, {400, 100});
    auto* text = g->AddComponent<Text>();
    text->SetText("Hello");
    text->alignment = TextAnchor::MiddleCenter;
    const DrawList& l = ui.BuildDrawList();
    ASSERT_EQ(l.commands.size(), 1u);
    const Texture* first = l.commands[0].texture;
    ASSERT_NE(first, nullptr);
    // The quad sits at the placement: centred in the box.
    float cx = (l.vertices[0].x + l.vertices[2].x) / 2, cy = (l.vertices[0].y + l.vertices[2].y) / 2;
    EXPECT_NEAR(cx, 540, 2);
    EXPECT_NEAR(cy, 960, 2);

    text->color = {1, 0, 0, 1};
    text->transform().anchoredPosition = {10, 10};
    ui.BuildDrawList();
    EXPECT_EQ(l.commands[0].texture, first) << "colour and position keep the pixels";
    EXPECT_EQ(l.vertices[0].g, 0);

    text->SetText("Hello!");
    ui.BuildDrawList();
    const Texture* second = l.commands[0].texture;
    EXPECT_NE(second, first);
    text->fontSize = 20;
    ui.BuildDrawList();
    EXPECT_NE(l.commands[0].texture, second) << "style";
    const Texture* third = l.commands[0].texture;
    SetScreen(540, 960);  // a new canvas scale
    ui.BuildDrawList();
    EXPECT_NE(l.commands[0].texture, third) << "canvas scale";

    EXPECT_GT(text->preferredWidth(), 0);
    EXPECT_GT(text->preferredHeight(), 0);
    text->SetText("");
    EXPECT_TRUE(ui.BuildDrawList().commands.empty());
}

TEST(VisText, ParsesAlignmentNames) {
    struct Case {
        const char* name;
        bool ok;
        TextAnchor anchor;
    };
    const Case cases[] = {
        {"UpperLeft", true, TextAnchor::UpperLeft}, {"LowerRight", true, TextAnchor::LowerRight},
        {"center", true, TextAnchor::MiddleCenter}, {"left", true, TextAnchor::MiddleLeft},
        {"right", true, TextAnchor::MiddleRight},   {"Centre", false, TextAnchor::LowerLeft}};
    for (const Case& c : cases) {
        TextAnchor a = TextAnchor::LowerLeft;
        EXPECT_EQ(Text::ParseAnchor(c.name, a), c.ok) << c.name;
        EXPECT_EQ(a, c.anchor) << c.name;
    }
}

}  // namespace
}  // namespace eng::vis
