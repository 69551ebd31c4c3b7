#include <cmath>

#include "tests/engine/ui/VisFixture.h"

namespace eng::vis {
namespace {

TEST_F(VisScene, CanvasScaleAndFitAcrossScreens) {
    struct Case {
        const char* what;
        int w, h;
        float match, scale;
    };
    const Case cases[] = {
        {"reference, match width", 1080, 1920, 0, 1},
        {"wider, match height", 1200, 1920, 1, 1},
        {"wider, match width", 1200, 1920, 0, 1200.f / 1080},
        {"720p phone", 720, 1280, 0, 720.f / 1080},
        {"tablet, half way", 1536, 2048, 0.5f, std::sqrt((1536.f / 1080) * (2048.f / 1920))},
    };
    GameObject* canvas = MakeCanvas("Canvas");
    for (const Case& c : cases) {
        canvas->GetComponent<CanvasScaler>()->matchWidthOrHeight = c.match;
        SetScreen(c.w, c.h);
        Canvas* cv = canvas->GetComponent<Canvas>();
        EXPECT_NEAR(cv->scaleFactor(), c.scale, 1e-4) << c.what;
        // The canvas covers the screen exactly, in canvas units of 1 / scale.
        ExpectRect(canvas->transform().WorldRect(), {0, 0, float(c.w), float(c.h)}, c.what);
        ExpectNear(canvas->transform().size(), Vec2{c.w / c.scale, c.h / c.scale}, c.what, 1e-2f);
    }
}

TEST_F(VisScene, ScalerRejectsNonsenseSizes) {
    CanvasScaler s;
    EXPECT_EQ(s.ComputeScale({0, 1920}), 1);
    s.referenceResolution = {0, 0};
    EXPECT_EQ(s.ComputeScale({1080, 1920}), 1);
    s.scaleMode = CanvasScaler::ScaleMode::ConstantPixelSize;
    s.constantScaleFactor = 2;
    EXPECT_EQ(s.ComputeScale({1080, 1920}), 2);
}

TEST_F(VisScene, DesignRectOfAnchoredAndStretchedObjects) {
    SetScreen(720, 1280);  // scale 2/3: design units stay those of the 1080 x 1920 reference
    GameObject* canvas = MakeCanvas("Canvas");
    GameObject* top = scene.CreateObject("topBar", canvas);
    top->transform().Set({0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 200});
    GameObject* inset = scene.CreateObject("inset", canvas);
    inset->transform().Set({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -80});
    GameObject* corner = scene.CreateObject("corner", canvas);
    corner->transform().Set({1, 0}, {1, 0}, {1, 0}, {-10, 20}, {100, 50});
    GameObject* nested = scene.CreateObject("nested", top);
    nested->transform().Set({0, 0}, {0, 0}, {0, 0}, {30, 40}, {60, 60});
    ui.Layout();

    ExpectRect(ui.DesignRect(*top), {0, 0, 1080, 200}, "top bar");
    ExpectRect(ui.DesignRect(*inset), {20, 40, 1040, 1840}, "inset");
    ExpectRect(ui.DesignRect(*corner), {970, 1850, 100, 50}, "bottom-right corner");
    ExpectRect(ui.DesignRect(*nested), {30, 100, 60, 60}, "nested in the top bar");

    Vec2 screen = ui.DesignToScreen({540, 0});
    ExpectNear(screen, {360, 1280}, "top centre on screen");
    ExpectNear(ui.ScreenToDesign({0, 0}), {0, 1920}, "screen origin is the design's bottom-left");
}

TEST_F(VisScene, DesignCanvasIsTheLowestSortingOrder) {
    GameObject* popup = MakeCanvas("Popup", 10);
    GameObject* main = MakeCanvas("Main", 0);
    EXPECT_EQ(ui.designCanvas(), main->GetComponent<Canvas>());
    main->SetActive(false);
    EXPECT_EQ(ui.designCanvas(), popup->GetComponent<Canvas>());
    popup->SetActive(false);
    EXPECT_EQ(ui.designCanvas(), nullptr);
    ExpectNear(ui.DesignToScreen({10, 20}), {10, 1900}, "no canvas: screen pixels, y down");
}

}  // namespace
}  // namespace eng::vis
