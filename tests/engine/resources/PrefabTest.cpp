#include <string>
#include <vector>

#include "ResourceFixture.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/resources/Prefab.h"

using namespace eng;

namespace {

std::vector<std::string> calls;

class Recorder : public Component {
public:
    std::string Tag(const char* step) const { return gameObject()->name() + "." + step; }
    void Load(const Fields&) override { calls.push_back(Tag("Load")); }
    void Awake() override { calls.push_back(Tag("Awake")); }
    void OnEnable() override { calls.push_back(Tag("OnEnable")); }
};

// Reads references and a few typed fields.
class Linker : public Component {
public:
    Handle<GameObject> target, self;
    Handle<Recorder> recorder;
    int count = -1;
    Color tint;
    bool optionsAreRecords = false;
    std::vector<std::string> labels;
    void Load(const Fields& f) override {
        target = f.Object("target");
        self = f.Object("self");
        recorder = f.Ref<Recorder>("recorder");
        count = f.Int("count", 7);
        tint = f.GetColor("tint", Color::White());
        optionsAreRecords = f.IsRecordList("options");
        for (auto& option : f.List("options")) labels.push_back(option->String("label"));
    }
};

class PrefabTest : public ResourceFixture {
protected:
    void SetUp() override {
        ResourceFixture::SetUp();
        calls.clear();
        ComponentRegistry::Register<Recorder>("Recorder");
        ComponentRegistry::Register<Linker>("Linker");
        canvas = scene.CreateObject("Canvas");
        canvas->transform().Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {1080, 1920});
    }
    Scene scene;
    GameObject* canvas = nullptr;
};

void ExpectRect(const GameObject* g, Rect want) {
    ASSERT_NE(g, nullptr);
    Rect r = g->transform().WorldRect();
    EXPECT_NEAR(r.x, want.x, 1e-3) << g->Path();
    EXPECT_NEAR(r.y, want.y, 1e-3) << g->Path();
    EXPECT_NEAR(r.width, want.width, 1e-3) << g->Path();
    EXPECT_NEAR(r.height, want.height, 1e-3) << g->Path();
}

TEST_F(PrefabTest, AnchorsOffsetsAndNestingBuildTheRightRects) {
    Write("Prefabs/Screen.json", R"({
        // comments are allowed
        "anchor": "stretch",
        "children": [
          {"name": "Top", "anchor": "top-stretch", "size": [0, 200], "children": [
             {"name": "btn", "anchor": "top-left", "pos": [20, -20], "size": [100, 50]}]},
          {"name": "Body", "anchor": "stretch", "offsets": [10, 20, 30, 40]},
          {"name": "Pinned", "anchor": [0.25, 0.5], "pivot": [0, 0], "pos": [5, 5], "size": [10, 10]},
          {"name": "Band", "anchor": [0, 0.1, 1, 0.2], "pivot": [0, 0]},
          {"name": "Turned", "scale": [2, 3], "rotation": 90, "active": false},
          {"size": [1, 1]}
        ]})");
    GameObject* root = Resources::Instantiate("Prefabs/Screen", canvas);
    ASSERT_NE(root, nullptr) << Errors();
    EXPECT_TRUE(errors_.empty()) << Errors();
    EXPECT_EQ(root->name(), "Screen");
    EXPECT_EQ(root->parent(), canvas);

    struct Case {
        const char* path;
        Rect rect;
    };
    for (const Case& c : {Case{".", {0, 0, 1080, 1920}}, Case{"Top", {0, 1720, 1080, 200}},
                          Case{"Top/btn", {20, 1850, 100, 50}}, Case{"Body", {10, 20, 1040, 1860}},
                          Case{"Pinned", {275, 965, 10, 10}}, Case{"Band", {0, 192, 1080, 192}}})
        ExpectRect(root->Find(c.path), c.rect);

    EXPECT_EQ(root->Find("Top")->transform().pivot, (Vec2{0.5f, 1})) << "a named anchor sets the pivot";
    GameObject* turned = root->Find("Turned");
    EXPECT_EQ(turned->transform().localScale, (Vec3{2, 3, 1}));
    EXPECT_EQ(turned->transform().localRotation, 90);
    EXPECT_FALSE(turned->activeSelf());
    EXPECT_EQ(root->GetChild(5)->name(), "GameObject") << "an unnamed child gets the default name";
}

TEST_F(PrefabTest, ReferencesResolveAcrossTheWholeTree) {
    Write("Prefabs/Refs.json", R"({
        "components": [{"type": "Linker", "target": "BG/Top/btnHome", "self": ".", "recorder": "BG/Top/btnHome",
                        "count": 3, "tint": "#ff000080", "options": [{"label": "a"}, {"label": "b"}]}],
        "children": [{"name": "BG", "children": [{"name": "Top", "children": [
            {"name": "btnHome", "components": [{"type": "Recorder"}]}]}]}]})");
    GameObject* root = Resources::Instantiate("Prefabs/Refs", nullptr);
    ASSERT_NE(root, nullptr) << Errors();
    EXPECT_TRUE(errors_.empty()) << Errors();
    EXPECT_EQ(root->parent(), nullptr);
    auto* link = root->GetComponent<Linker>();
    ASSERT_NE(link, nullptr);
    GameObject* btn = root->Find("BG/Top/btnHome");
    EXPECT_EQ(link->target.get(), btn) << "the target is built after the component that names it";
    EXPECT_EQ(link->self.get(), root);
    EXPECT_EQ(link->recorder.get(), btn->GetComponent<Recorder>());
    EXPECT_EQ(link->count, 3);
    EXPECT_NEAR(link->tint.a, 128 / 255.f, 1e-6);
    EXPECT_EQ(link->tint.r, 1);
    EXPECT_TRUE(link->optionsAreRecords);
    EXPECT_EQ(link->labels, (std::vector<std::string>{"a", "b"}));
}

TEST_F(PrefabTest, FaultsNameTheFileAndTheObjectPath) {
    struct Case {
        const char* name;
        const char* text;
        bool builds;
        std::vector<std::string> logged;
    };
    const Case cases[] = {
        {"BadJson", R"({"name": "x", })", false, {"Prefabs/BadJson.json", "bad JSON", "line 1"}},
        {"NotObject", "[1, 2]", false, {"Prefabs/NotObject.json", "object"}},
        {"Unknown",
         R"({"children": [{"name": "A", "components": [{"type": "Nope"}]}]})",
         true,
         {"Prefabs/Unknown.json", "Unknown/A", "'Nope'"}},
        {"Missing",
         R"({"children": [{"name": "A", "components": [{"type": "Linker", "target": "B/C"}]}]})",
         true,
         {"Prefabs/Missing.json", "Missing/A", "'B/C'"}},
        {"Typed",
         R"({"components": [{"type": "Linker", "count": "three", "tint": "red"}]})",
         true,
         {"Prefabs/Typed.json", "Typed", "'count'", "three"}},
        {"BadKey", R"({"children": [{"name": "A", "chidlren": []}]})", true, {"BadKey/A", "'chidlren'"}},
        {"BadAnchor", R"({"anchor": "middle"})", true, {"Prefabs/BadAnchor.json", "'middle'"}},
        {"NoType", R"({"components": [{"sprite": "x"}]})", true, {"Prefabs/NoType.json", "type"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        errors_.clear();
        std::string path = std::string("Prefabs/") + c.name;
        Write(path + ".json", c.text);
        GameObject* root = Resources::Instantiate(path, canvas);
        EXPECT_EQ(root != nullptr, c.builds);
        EXPECT_TRUE(Logged(c.logged)) << Errors();
    }
    // A runaway nesting is cut off instead of exhausting the stack.
    std::string deep;
    for (int i = 0; i < 300; ++i) deep += R"({"children": [)";
    deep += "{}";
    for (int i = 0; i < 300; ++i) deep += "]}";
    Write("Prefabs/Deep.json", deep);
    EXPECT_NE(Resources::Instantiate("Prefabs/Deep", canvas), nullptr);
    EXPECT_TRUE(Logged({"Prefabs/Deep.json", "deeper than"})) << Errors();

    // The object with the unknown component is still there, the rest of its entry applied.
    GameObject* unknown = canvas->Find("Unknown/A");
    ASSERT_NE(unknown, nullptr);
    EXPECT_TRUE(unknown->components().empty());
    auto* typed = canvas->Find("Typed")->GetComponent<Linker>();
    EXPECT_EQ(typed->count, 7) << "a mistyped field falls back to the default";
    EXPECT_EQ(typed->tint, Color::White());
}

TEST_F(PrefabTest, NestedPrefabsTakeOverridesAndKeepTheirOwnReferences) {
    Write("Prefabs/Item.json", R"({"name": "Item", "size": [50, 60], "pos": [1, 1],
        "components": [{"type": "Linker", "target": "Icon", "self": "."}],
        "children": [{"name": "Icon"}]})");
    Write("Prefabs/Shelf.json", R"({"children": [
        {"prefab": "Prefabs/Item", "name": "item1", "pos": [10, 0]},
        {"prefab": "Prefabs/Item", "active": false, "children": [{"name": "Extra"}],
         "components": [{"type": "Recorder"}]}]})");
    GameObject* shelf = Resources::Instantiate("Prefabs/Shelf", canvas);
    ASSERT_NE(shelf, nullptr) << Errors();
    EXPECT_TRUE(errors_.empty()) << Errors();
    ASSERT_EQ(shelf->childCount(), 2);

    GameObject* first = shelf->GetChild(0);
    EXPECT_EQ(first->name(), "item1");
    EXPECT_EQ(first->transform().anchoredPosition, (Vec2{10, 0}));
    EXPECT_EQ(first->transform().sizeDelta, (Vec2{50, 60})) << "keys the entry does not give stay";
    EXPECT_EQ(first->GetComponent<Linker>()->target.get(), first->Find("Icon"));
    EXPECT_EQ(first->GetComponent<Linker>()->self.get(), first) << "'.' is the nested prefab's root";

    GameObject* second = shelf->GetChild(1);
    EXPECT_EQ(second->name(), "Item");
    EXPECT_FALSE(second->activeSelf());
    EXPECT_EQ(second->transform().anchoredPosition, (Vec2{1, 1}));
    EXPECT_NE(second->Find("Extra"), nullptr);
    EXPECT_NE(second->GetComponent<Recorder>(), nullptr);
    EXPECT_EQ(second->GetComponent<Linker>()->target.get(), second->Find("Icon"));
}

TEST_F(PrefabTest, CyclesAndMissingNestedPrefabsAreLeftOutAndReported) {
    Write("Prefabs/A.json", R"({"children": [{"name": "toB", "prefab": "Prefabs/B"}, {"name": "plain"}]})");
    Write("Prefabs/B.json", R"({"children": [{"name": "toA", "prefab": "Prefabs/A"},
                                             {"name": "gone", "prefab": "Prefabs/Nowhere"}]})");
    GameObject* a = Resources::Instantiate("Prefabs/A", canvas);
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(Logged({"Prefabs/B.json", "B/toA", "cycle", "Prefabs/A -> Prefabs/B -> Prefabs/A"}))
        << Errors();
    EXPECT_TRUE(Logged({"Prefabs/B.json", "B/gone", "Prefabs/Nowhere"})) << Errors();
    GameObject* b = a->Find("toB");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->childCount(), 0);
    EXPECT_NE(a->Find("plain"), nullptr);

    errors_.clear();
    Write("Prefabs/Self.json", R"({"prefab": "Prefabs/Self"})");
    EXPECT_EQ(Resources::Instantiate("Prefabs/Self", canvas), nullptr);
    EXPECT_TRUE(Logged({"cycle", "Prefabs/Self -> Prefabs/Self"})) << Errors();
}

TEST_F(PrefabTest, EveryLoadRunsBeforeAwakeAndEnableInTreeOrder) {
    Write("Prefabs/Leaf.json", R"({"components": [{"type": "Recorder"}]})");
    Write("Prefabs/Tree.json", R"({"components": [{"type": "Recorder"}], "children": [
        {"name": "a", "components": [{"type": "Recorder"}], "children": [
            {"name": "a1", "components": [{"type": "Recorder"}]}]},
        {"name": "off", "active": false, "components": [{"type": "Recorder"}]},
        {"prefab": "Prefabs/Leaf"}]})");
    GameObject* root = Resources::Instantiate("Prefabs/Tree", canvas);
    ASSERT_NE(root, nullptr) << Errors();
    EXPECT_EQ(calls, (std::vector<std::string>{"Tree.Load", "a.Load", "a1.Load", "off.Load", "Leaf.Load",
                                               "Tree.Awake", "Tree.OnEnable", "a.Awake", "a.OnEnable",
                                               "a1.Awake", "a1.OnEnable", "Leaf.Awake", "Leaf.OnEnable"}));
    calls.clear();
    root->Find("off")->SetActive(true);
    EXPECT_EQ(calls, (std::vector<std::string>{"off.Awake", "off.OnEnable"}));
}

TEST_F(PrefabTest, APrefabUnderAnInactiveParentWaitsAndIsParsedOnce) {
    Write("Prefabs/One.json", R"({"components": [{"type": "Recorder"}]})");
    canvas->SetActive(false);
    PrefabPtr p = Resources::LoadPrefab("Prefabs/One");
    ASSERT_NE(p, nullptr);
    GameObject* a = Resources::Instantiate(p, canvas);
    GameObject* b = Resources::Instantiate("Prefabs/One", canvas);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(calls, (std::vector<std::string>{"One.Load", "One.Load"}));
    Write("Prefabs/One.json", "not json any more");
    EXPECT_EQ(Resources::LoadPrefab("Prefabs/One"), p) << "the parsed prefab is cached";
    EXPECT_TRUE(errors_.empty()) << Errors();

    EXPECT_EQ(Resources::Instantiate("Prefabs/Absent", canvas), nullptr);
    EXPECT_TRUE(Logged({"Prefabs/Absent"}));
    EXPECT_EQ(Resources::Instantiate(PrefabPtr(), canvas), nullptr);
}

}  // namespace
