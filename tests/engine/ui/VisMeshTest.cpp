#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/ui/SpotlightMesh.h"
#include "tests/engine/ui/VisFixture.h"

namespace eng::vis {
namespace {

// A 100 x 60 sprite in one tile of a 128 x 64 texture, no renderer needed.
SpritePtr TestSprite(float l = 0, float b = 0, float r = 0, float t = 0) {
    auto s = std::make_shared<Sprite>();
    s->name = "test";
    s->size = {100, 60};
    s->borderLeft = l;
    s->borderBottom = b;
    s->borderRight = r;
    s->borderTop = t;
    s->tiles.push_back({std::make_shared<Texture>(nullptr, 128, 64), {0, 0, 100, 60}, {0, 0, 100, 60}});
    return s;
}

// The distinct values (within 1e-3) of a coordinate, against the expected ones.
void ExpectDistinct(std::vector<float> v, std::vector<float> expected, const char* what) {
    std::sort(v.begin(), v.end());
    v.erase(std::unique(v.begin(), v.end(), [](float a, float b) { return std::fabs(a - b) < 1e-3f; }),
            v.end());
    ASSERT_EQ(v.size(), expected.size()) << what;
    for (size_t i = 0; i < v.size(); ++i) EXPECT_NEAR(v[i], expected[i], 1e-3) << what;
}

float Area(const VertexHelper& m) {
    float a = 0;
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        Vec2 p = m.vertices[m.indices[i]].position, q = m.vertices[m.indices[i + 1]].position,
             r = m.vertices[m.indices[i + 2]].position;
        a += std::fabs((q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y)) / 2;
    }
    return a;
}

TEST_F(VisScene, SlicedKeepsBordersAndShrinksThemWhenTooSmall) {
    GameObject* canvas = MakeCanvas("Canvas");
    Image* img = ImageBox("panel", canvas, {0, 0}, {300, 200});
    img->sprite = TestSprite(10, 20, 30, 15);
    img->type = Image::Type::Sliced;
    std::vector<MeshPart> parts;
    img->PopulateMesh(parts);
    ASSERT_EQ(parts.size(), 1u);
    EXPECT_EQ(parts[0].mesh.vertices.size(), 9u * 4);
    std::vector<float> xs, ys;
    for (auto& v : parts[0].mesh.vertices) {
        xs.push_back(v.position.x);
        ys.push_back(v.position.y);
    }
    // Rect -150..150 x -100..100; borders left 10, right 30, bottom 20, top 15.
    ExpectDistinct(xs, {-150, -140, 120, 150}, "xs");
    ExpectDistinct(ys, {-100, -80, 85, 100}, "ys");
    // The corner cell keeps its texels: the bottom-left vertex samples the texture's bottom-left.
    auto& v0 = parts[0].mesh.vertices[0];
    ExpectNear(v0.uv, {0, 60.f / 64}, "bottom-left uv");

    img->transform().sizeDelta = {20, 200};  // narrower than left + right borders (40)
    img->PopulateMesh(parts);
    xs.clear();
    for (auto& v : parts[0].mesh.vertices) xs.push_back(v.position.x);
    ExpectDistinct(xs, {-10, -5, 10}, "xs");
}

TEST_F(VisScene, RadialFillCoversTheRightSectors) {
    GameObject* canvas = MakeCanvas("Canvas");
    Image* img = ImageBox("timer", canvas, {0, 0}, {200, 200});
    img->type = Image::Type::Filled;
    img->fillMethod = Image::FillMethod::Radial360;
    struct Case {
        const char* what;
        float amount;
        int origin;
        bool clockwise;
        Vec2 inside, outside;  // local points
        float area;            // in a square, only multiples of 45 degrees are proportional
    };
    const Case cases[] = {
        {"quarter from bottom, clockwise", 0.25f, 0, true, {-60, -60}, {60, -60}, 10000},
        {"quarter from bottom, counter-clockwise", 0.25f, 0, false, {60, -60}, {-60, -60}, 10000},
        {"half from top, clockwise", 0.5f, 2, true, {60, 0}, {-60, 0}, 20000},
        {"three quarters from right", 0.75f, 1, true, {-60, 60}, {60, 60}, 30000},
        {"a sliver", 0.01f, 0, true, {-1, -90}, {1, -90}, 100 * 100 / 2 * std::tan(3.6f * 3.14159265f / 180)},
    };
    for (const Case& c : cases) {
        img->fillAmount = c.amount;
        img->fillOrigin = c.origin;
        img->fillClockwise = c.clockwise;
        std::vector<MeshPart> parts;
        img->PopulateMesh(parts);
        ASSERT_EQ(parts.size(), 1u) << c.what;
        const VertexHelper& m = parts[0].mesh;
        EXPECT_NEAR(Area(m), c.area, 1) << c.what;
        auto covers = [&](Vec2 p) {
            for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
                Vec2 a = m.vertices[m.indices[i]].position, b = m.vertices[m.indices[i + 1]].position,
                     d = m.vertices[m.indices[i + 2]].position;
                auto side = [](Vec2 o, Vec2 u, Vec2 w) {
                    return (u.x - o.x) * (w.y - o.y) - (w.x - o.x) * (u.y - o.y);
                };
                float s1 = side(a, b, p), s2 = side(b, d, p), s3 = side(d, a, p);
                if ((s1 >= 0 && s2 >= 0 && s3 >= 0) || (s1 <= 0 && s2 <= 0 && s3 <= 0)) return true;
            }
            return false;
        };
        EXPECT_TRUE(covers(c.inside)) << c.what;
        EXPECT_FALSE(covers(c.outside)) << c.what;
    }
    // The quarter's fan: centre, bottom middle, bottom-left corner, left middle.
    img->fillAmount = 0.25f;
    img->fillOrigin = 0;
    img->fillClockwise = true;
    std::vector<MeshPart> parts;
    img->PopulateMesh(parts);
    std::vector<float> xs, ys;
    for (auto& v : parts[0].mesh.vertices) {
        xs.push_back(v.position.x);
        ys.push_back(v.position.y);
    }
    ExpectDistinct(xs, {-100, 0}, "xs");
    ExpectDistinct(ys, {-100, 0}, "ys");

    img->fillAmount = 0;
    img->PopulateMesh(parts);
    EXPECT_TRUE(parts.empty());
}

TEST_F(VisScene, LinearFillAndTiledSprites) {
    GameObject* canvas = MakeCanvas("Canvas");
    Image* img = ImageBox("bar", canvas, {0, 0}, {200, 100});
    // A picture of two tiles side by side, each its own texture.
    auto s = std::make_shared<Sprite>();
    s->size = {200, 100};
    s->tiles.push_back({std::make_shared<Texture>(nullptr, 100, 100), {0, 0, 100, 100}, {0, 0, 100, 100}});
    s->tiles.push_back({std::make_shared<Texture>(nullptr, 100, 100), {0, 0, 100, 100}, {100, 0, 100, 100}});
    img->sprite = s;
    std::vector<MeshPart> parts;
    img->PopulateMesh(parts);
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(parts[1].texture, s->tiles[1].texture);
    EXPECT_EQ(parts[1].mesh.vertices[0].position.x, 0);

    img->type = Image::Type::Filled;
    img->fillMethod = Image::FillMethod::Horizontal;
    img->fillAmount = 0.25f;
    img->PopulateMesh(parts);
    ASSERT_EQ(parts.size(), 1u);  // only the left tile shows
    const auto& v = parts[0].mesh.vertices;
    EXPECT_EQ(v[2].position.x, -50);
    EXPECT_NEAR(v[2].uv.x, 0.5f, 1e-5);

    img->fillMethod = Image::FillMethod::Vertical;
    img->fillOrigin = 1;  // from the top
    img->PopulateMesh(parts);
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(parts[0].mesh.vertices[0].position.y, 25);
    EXPECT_NEAR(parts[0].mesh.vertices[0].uv.y, 0.25f, 1e-5);
}

TEST_F(VisScene, PreserveAspectAndNativeSize) {
    GameObject* canvas = MakeCanvas("Canvas");
    Image* img = ImageBox("pic", canvas, {0, 0}, {200, 200});
    img->sprite = TestSprite();  // 100 x 60
    img->preserveAspect = true;
    std::vector<MeshPart> parts;
    img->PopulateMesh(parts);
    ExpectNear(parts[0].mesh.vertices[0].position, {-100, -60}, "fitted, centred");
    img->SetNativeSize();
    ExpectNear(img->transform().size(), {100, 60}, "native size");
    EXPECT_EQ(img->spriteName(), "test");
}

// A custom mesh: a triangle whose height follows a value the stamp cannot see.
class Triangle : public Graphic {
public:
    float height = 50;
    int builds = 0;
    void PopulateMesh(std::vector<MeshPart>& parts) override {
        ++builds;
        parts.push_back({});
        auto& m = parts.back().mesh;
        m.AddVert({0, 0}, color, {});
        m.AddVert({50, 0}, color, {});
        m.AddVert({0, height}, color, {});
        m.AddTriangle(0, 1, 2);
    }
};

TEST_F(VisScene, CustomMeshIsCachedUntilItChanges) {
    GameObject* canvas = MakeCanvas("Canvas");
    auto* tri = Box("tri", canvas, {0, 0}, {100, 100})->AddComponent<Triangle>();
    const DrawList& list = ui.BuildDrawList();
    ASSERT_EQ(list.vertices.size(), 3u);
    // Centre of a 1080 x 1920 screen, y flipped.
    EXPECT_FLOAT_EQ(list.vertices[2].x, 540);
    EXPECT_FLOAT_EQ(list.vertices[2].y, 960 - 50);
    ui.BuildDrawList();
    EXPECT_EQ(tri->builds, 1);
    tri->height = 80;
    ui.BuildDrawList();
    EXPECT_EQ(tri->builds, 1) << "nothing the stamp sees changed";
    tri->SetVerticesDirty();
    EXPECT_FLOAT_EQ(ui.BuildDrawList().vertices[2].y, 960 - 80);
    tri->color = {1, 0, 0, 1};
    ui.BuildDrawList();
    tri->transform().sizeDelta = {120, 100};
    ui.BuildDrawList();
    EXPECT_EQ(tri->builds, 4) << "colour and size changes rebuild";
    tri->transform().anchoredPosition = {10, 0};
    EXPECT_FLOAT_EQ(ui.BuildDrawList().vertices[2].x, 550) << "moving reuses the mesh";
    EXPECT_EQ(tri->builds, 4);
}

TEST_F(VisScene, SpotlightLeavesARoundHole) {
    GameObject* canvas = MakeCanvas("Canvas");
    GameObject* g = scene.CreateObject("spot", canvas);
    g->transform().Stretch();
    auto* overlay = g->AddComponent<Graphic>();
    overlay->color = {0, 0, 0, 0.7f};
    overlay->material = std::make_shared<Material>();
    overlay->material->shader = "UI/Spotlight";
    overlay->material->SetVector("_Center", {300, 500, 0, 0});
    overlay->material->SetFloat("_Silder", 200);
    ui.Layout();
    const DrawList& list = ui.BuildDrawList();
    ASSERT_FALSE(list.indices.empty());
    float area = 0;
    float nearest = 1e9f;
    for (size_t i = 0; i + 2 < list.indices.size(); i += 3) {
        const Vertex &a = list.vertices[list.indices[i]], &b = list.vertices[list.indices[i + 1]],
                     &c = list.vertices[list.indices[i + 2]];
        area += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2;
        for (const Vertex* v : {&a, &b, &c})
            nearest = std::min(nearest, std::hypot(v->x - 300, v->y - (1920 - 500)));
        EXPECT_EQ(a.a, 179);
    }
    float pi = 3.14159265f;
    EXPECT_NEAR(area, 1080.f * 1920 - pi * 200 * 200, 1080.f * 1920 * 1e-3f);
    EXPECT_NEAR(nearest, 200, 0.5f);

    // A hole over the edge and one bigger than the screen.
    overlay->material->SetVector("_Center", {0, 0, 0, 0});
    float quarter = 0;
    const DrawList& l2 = ui.BuildDrawList();
    for (size_t i = 0; i + 2 < l2.indices.size(); i += 3) {
        const Vertex &a = l2.vertices[l2.indices[i]], &b = l2.vertices[l2.indices[i + 1]],
                     &c = l2.vertices[l2.indices[i + 2]];
        quarter += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2;
    }
    EXPECT_NEAR(quarter, 1080.f * 1920 - pi * 200 * 200 / 4, 1080.f * 1920 * 1e-3f);
    overlay->material->SetFloat("_Silder", 5000);
    EXPECT_TRUE(ui.BuildDrawList().indices.empty());
}

}  // namespace
}  // namespace eng::vis
