#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "engine/resources/Resources.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/VisFixture.h"

namespace eng::vis {
namespace {

namespace fs = std::filesystem;

// A content folder of its own: two pictures (one in an atlas), a material and a prefab.
class VisLoad : public VisScene {
protected:
    void SetUp() override {
        VisScene::SetUp();
        RendererOptions opt;
        opt.headless = true;
        renderer = Renderer::Create(opt);
        if (!renderer) GTEST_SKIP() << "no offscreen video";
        // One folder per process: ctest runs the tests of this suite side by side.
        root = fs::temp_directory_path() / ("vis_load_" + std::to_string(::getpid()));
        fs::create_directories(root / "Atlas/UI");
        fs::create_directories(root / "Sprites");
        fs::create_directories(root / "Materials");
        fs::create_directories(root / "Prefabs");
        CapturedFrame pic{8, 4, std::vector<uint8_t>(8 * 4 * 4, 255)};
        ASSERT_TRUE(WritePng(pic, (root / "Atlas/UI/dot.png").string()));
        ASSERT_TRUE(WritePng(pic, (root / "Sprites/plain.png").string()));
        Write("Materials/Spot.json", R"({"shader": "UI/Spotlight", "floats": {"_Silder": 50}})");
        Resources::SetRoot(root);
        hook = Log::AddHook([this](const std::string& m, const std::string&, LogType t) {
            if (t == LogType::Error) errors += m + "\n";
        });
    }
    void TearDown() override {
        Log::RemoveHook(hook);
        Resources::Clear();
        Resources::SetRoot(HF_SOURCE_CONTENT_DIR);
        if (!root.empty()) fs::remove_all(root);
    }
    void Write(const char* rel, const std::string& text) { std::ofstream(root / rel) << text; }

    std::unique_ptr<Renderer> renderer;
    fs::path root;
    int hook = 0;
    std::string errors;
};

TEST_F(VisLoad, PrefabFieldsReachTheComponents) {
    Write("Prefabs/Panel.json", R"({
        "components": [{"type": "HorizontalLayoutGroup", "padding": [1, 2, 3, 4], "spacing": 5,
                        "childAlignment": "MiddleCenter"}],
        "children": [
          {"name": "plain", "components": [{"type": "Image", "sprite": "Sprites/plain", "nativeSize": true,
                                            "color": "#ff000080", "raycastTarget": false}]},
          {"name": "fromAtlas", "components": [{"type": "Image", "sprite": "Atlas/UI/dot",
                                                "imageType": "Filled", "fillMethod": "Horizontal",
                                                "fillAmount": 3, "fillOrigin": 1}]},
          {"name": "spot", "components": [{"type": "Graphic", "material": "Materials/Spot"}]},
          {"name": "label", "components": [{"type": "Text", "text": "Hi", "alignment": "center",
                                            "fontSize": 30, "bold": true}]}
        ]})");
    GameObject* canvas = MakeCanvas("Canvas");
    GameObject* panel = Resources::Instantiate("Prefabs/Panel", canvas);
    ASSERT_NE(panel, nullptr) << errors;
    auto* h = panel->GetComponent<HorizontalLayoutGroup>();
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->padding.bottom, 4);
    EXPECT_EQ(h->spacing, 5);
    EXPECT_EQ(h->childAlignment, TextAnchor::MiddleCenter);

    auto* plain = panel->Find("plain")->GetComponent<Image>();
    ASSERT_TRUE(plain->sprite);
    EXPECT_EQ(plain->spriteName(), "plain");
    ExpectNear(plain->transform().size(), {8, 4}, "native size");
    EXPECT_FALSE(plain->raycastTarget);
    EXPECT_NEAR(plain->color.a, 128.f / 255, 1e-3);

    auto* atlas = panel->Find("fromAtlas")->GetComponent<Image>();
    EXPECT_EQ(atlas->spriteName(), "dot");
    EXPECT_EQ(atlas->type, Image::Type::Filled);
    EXPECT_EQ(atlas->fillMethod, Image::FillMethod::Horizontal);
    EXPECT_EQ(atlas->fillAmount, 1) << "clamped";
    EXPECT_EQ(atlas->fillOrigin, 1);

    auto* spot = panel->Find("spot")->GetComponent<Graphic>();
    EXPECT_TRUE(spot->isSpotlight());

    auto* label = panel->Find("label")->GetComponent<Text>();
    EXPECT_EQ(label->text(), "Hi");
    EXPECT_EQ(label->alignment, TextAnchor::MiddleCenter);
    EXPECT_FALSE(label->raycastTarget);
    EXPECT_TRUE(label->bold);
    EXPECT_EQ(label->fontSize, 30);
}

TEST_F(VisLoad, BadValuesFallBackAndAreLogged) {
    Write("Prefabs/Bad.json", R"({"components": [
        {"type": "Image", "sprite": "Atlas/UI/missing", "imageType": "Weird", "fillOrigin": 9,
         "material": "Materials/None"}]})");
    GameObject* canvas = MakeCanvas("Canvas");
    GameObject* g = Resources::Instantiate("Prefabs/Bad", canvas);
    ASSERT_NE(g, nullptr) << errors;
    auto* img = g->GetComponent<Image>();
    ASSERT_NE(img, nullptr);
    EXPECT_FALSE(img->sprite);
    EXPECT_EQ(img->type, Image::Type::Simple);
    EXPECT_EQ(img->fillOrigin, 0);
    EXPECT_FALSE(img->material);
    for (const char* what : {"Atlas/UI/missing", "Weird", "fillOrigin", "Materials/None"})
        EXPECT_NE(errors.find(what), std::string::npos) << what << " in:\n" << errors;
    EXPECT_EQ(ui.BuildDrawList().vertices.size(), 4u) << "still drawn, as a plain rect";
}

}  // namespace
}  // namespace eng::vis
