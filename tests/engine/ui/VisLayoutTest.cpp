#include "engine/ui/AspectRatioFitter.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "tests/engine/ui/VisFixture.h"

namespace eng::vis {
namespace {

class VisLayout : public VisScene {
protected:
    void SetUp() override {
        VisScene::SetUp();
        canvas = MakeCanvas("Canvas");
        // A 500 x 300 panel with its top-left corner at design (0, 0).
        panel = scene.CreateObject("panel", canvas);
        panel->transform().Set({0, 1}, {0, 1}, {0, 1}, {0, 0}, {500, 300});
    }
    GameObject* Child(const char* name, Vec2 size) {
        GameObject* g = scene.CreateObject(name, panel);
        g->transform().sizeDelta = size;
        return g;
    }
    GameObject* canvas = nullptr;
    GameObject* panel = nullptr;
};

TEST_F(VisLayout, HorizontalWithPaddingSpacingAndAlignment) {
    auto* h = panel->AddComponent<HorizontalLayoutGroup>();
    h->padding = {10, 20, 5, 15};
    h->spacing = 8;
    h->childForceExpandWidth = false;
    h->childForceExpandHeight = false;
    GameObject* a = Child("a", {100, 50});
    GameObject* hidden = Child("hidden", {100, 50});
    hidden->SetActive(false);
    GameObject* b = Child("b", {60, 80});
    ui.Layout();
    ExpectRect(ui.DesignRect(*a), {10, 5, 100, 50}, "a");
    ExpectRect(ui.DesignRect(*b), {118, 5, 60, 80}, "b after spacing; inactive skipped");

    h->childAlignment = TextAnchor::MiddleRight;
    ui.Layout();
    // Inner width 470, block 168: starts at 10 + 302; inner height 280, rows centred.
    ExpectRect(ui.DesignRect(*a), {312, 5 + 115, 100, 50}, "a right-aligned");
    ExpectRect(ui.DesignRect(*b), {420, 5 + 100, 60, 80}, "b right-aligned");

    h->childForceExpandWidth = true;
    h->childControlWidth = true;
    h->childControlHeight = true;
    h->childForceExpandHeight = true;
    ui.Layout();
    // Controlled with no preferred size: the spare room is shared evenly and the height filled.
    ExpectRect(ui.DesignRect(*a), {10, 5, 231, 280}, "a expanded");
    ExpectRect(ui.DesignRect(*b), {249, 5, 231, 280}, "b expanded");
}

TEST_F(VisLayout, VerticalWithContentSizeFitter) {
    auto* v = panel->AddComponent<VerticalLayoutGroup>();
    v->padding = {0, 0, 10, 10};
    v->spacing = 5;
    v->childForceExpandHeight = false;
    v->childControlWidth = true;
    GameObject* a = Child("a", {100, 40});
    GameObject* b = Child("b", {100, 60});
    auto* fit = panel->AddComponent<ContentSizeFitter>();
    fit->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    ui.Layout();
    EXPECT_FLOAT_EQ(panel->transform().size().y, 10 + 40 + 5 + 60 + 10);
    EXPECT_FLOAT_EQ(panel->transform().size().x, 500) << "horizontal fit unconstrained";
    ExpectRect(ui.DesignRect(*a), {0, 10, 500, 40}, "a fills the width");
    ExpectRect(ui.DesignRect(*b), {0, 55, 500, 60}, "b below a");
}

TEST_F(VisLayout, AspectRatioFitterFitsInsideOrCoversItsParentCentred) {
    GameObject* pic = Child("pic", {10, 10});
    auto* fit = pic->AddComponent<AspectRatioFitter>();
    fit->aspectRatio = 1.0f;
    struct Case {
        AspectRatioFitter::AspectMode mode;
        Rect rect;  // in the 500 x 300 panel
    };
    const Case cases[] = {
        {AspectRatioFitter::AspectMode::FitInParent, {100, 0, 300, 300}},
        {AspectRatioFitter::AspectMode::EnvelopeParent, {0, -100, 500, 500}},
    };
    for (const Case& c : cases) {
        fit->aspectMode = c.mode;
        ui.Layout();
        ExpectRect(ui.DesignRect(*pic), c.rect, "mode");
    }
    fit->aspectMode = AspectRatioFitter::AspectMode::None;
    pic->transform().SetSize({10, 10});
    ui.Layout();
    EXPECT_FLOAT_EQ(pic->transform().size().x, 10) << "None leaves the rect alone";
}

TEST_F(VisLayout, GridFillsRowsFromTheUpperLeft) {
    auto* g = panel->AddComponent<GridLayoutGroup>();
    g->padding = {10, 10, 20, 0};
    g->cellSize = {100, 50};
    g->spacing = {20, 10};
    std::vector<GameObject*> cells;
    for (int i = 0; i < 5; ++i) cells.push_back(Child("cell", {7, 7}));
    ui.Layout();
    // Inner width 480 fits 4 columns of 100 + 20.
    int cols = 0, rows = 0;
    g->GridShape(5, cols, rows);
    EXPECT_EQ(cols, 4);
    EXPECT_EQ(rows, 2);
    ExpectRect(ui.DesignRect(*cells[0]), {10, 20, 100, 50}, "first cell");
    ExpectRect(ui.DesignRect(*cells[3]), {370, 20, 100, 50}, "end of the first row");
    ExpectRect(ui.DesignRect(*cells[4]), {10, 80, 100, 50}, "second row");

    g->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    g->constraintCount = 2;
    g->childAlignment = TextAnchor::UpperCenter;
    ui.Layout();
    // Block 220 wide, centred in the inner 480.
    ExpectRect(ui.DesignRect(*cells[1]), {10 + 130 + 120, 20, 100, 50}, "second column");
    ExpectRect(ui.DesignRect(*cells[4]), {140, 140, 100, 50}, "third row");
    Vec2 pref = g->PreferredSize();
    ExpectNear(pref, {20 + 220, 20 + 3 * 50 + 2 * 10}, "preferred size");
}

}  // namespace
}  // namespace eng::vis
