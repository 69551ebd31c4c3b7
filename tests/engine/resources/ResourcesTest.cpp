#include "ResourceFixture.h"
#include "engine/resources/Prefab.h"

using namespace eng;

namespace {

using ResourcesTest = ResourceFixture;

TEST_F(ResourcesTest, PathsOutsideTheRootAreRejected) {
    Write("Config/ok.json", "{}");
    Write("../hf-resources-outside.json", "{}");  // a neighbour of the root: must stay unreachable
    EXPECT_EQ(Resources::LoadText("Config/ok", ".json"), "{}");
    for (const char* bad : {"", "/etc/passwd", "../hf-resources-outside", "Config/../../hf-resources-outside",
                            "Config//ok", "Config\\ok", "Config/"}) {
        SCOPED_TRACE(bad);
        errors_.clear();
        EXPECT_FALSE(Resources::LoadText(bad, ".json").has_value());
        EXPECT_TRUE(Logged({"invalid resource path"})) << Errors();
    }
    fs::remove(root_.parent_path() / "hf-resources-outside.json");
}

TEST_F(ResourcesTest, ListGivesEachFileNameOnceSortedWithoutFolders) {
    for (const char* f : {"Atlas/b.png", "Atlas/a.json", "Atlas/a.png", "Atlas/C.svg", "Atlas/.hidden",
                          "Atlas/sub/d.png", "Atlas/e.data.png"})
        Write(f, "x");
    EXPECT_EQ(Resources::List("Atlas"), (std::vector<std::string>{"C", "a", "b", "e.data"}));
    EXPECT_EQ(Resources::List(""), std::vector<std::string>{}) << "the root holds only a folder";
    EXPECT_TRUE(errors_.empty()) << Errors();
    EXPECT_TRUE(Resources::List("Nowhere").empty());
    EXPECT_TRUE(Logged({"Nowhere"}));
}

TEST_F(ResourcesTest, ResolveExistsTextAndClips) {
    Write("Sounds/both.wav", "w");
    Write("Sounds/both.ogg", "o");
    Write("Sounds/music.ogg", "o");
    Write("Config/game.txt", "hello\n");
    EXPECT_EQ(Resources::ClipFile("Sounds/both").filename(), "both.wav");
    EXPECT_EQ(Resources::ClipFile("Sounds/music").filename(), "music.ogg");
    EXPECT_EQ(Resources::Resolve("Config/game", {"json", ".txt"}).filename(), "game.txt");
    EXPECT_TRUE(Resources::Exists("Config/game"));
    EXPECT_TRUE(Resources::Exists("Sounds"));
    EXPECT_FALSE(Resources::Exists("Config/gam"));
    EXPECT_EQ(Resources::LoadText("Config/game", ".txt"), "hello\n");
    EXPECT_TRUE(errors_.empty()) << Errors();

    EXPECT_TRUE(Resources::ClipFile("Sounds/none").empty());
    EXPECT_TRUE(Logged({"Sounds/none"}));
    EXPECT_FALSE(Resources::LoadText("Config/game", ".json"));
    EXPECT_TRUE(Logged({"Config/game.json"}));
}

TEST_F(ResourcesTest, EveryMaterialLoadIsAFreshCopy) {
    Write("Materials/Spot.json", R"({"shader": "UI/Spotlight", "floats": {"_Silder": 300, "bad": "x"},
                                     "vectors": {"_Center": [540, 960, 0, 0], "_Short": [1, 2]}})");
    MaterialPtr a = Resources::LoadMaterial("Materials/Spot");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->name, "Spot");
    EXPECT_EQ(a->shader, "UI/Spotlight");
    EXPECT_EQ(a->GetFloat("_Silder"), 300);
    EXPECT_EQ(a->GetVector("_Center"), (Color{540, 960, 0, 0}));
    EXPECT_EQ(a->GetVector("_Short"), (Color{1, 2, 0, 0}));
    EXPECT_FALSE(a->HasProperty("bad"));
    EXPECT_TRUE(Logged({"Materials/Spot.json", "'bad'"})) << Errors();

    a->SetFloat("_Silder", 10);
    MaterialPtr b = Resources::LoadMaterial("Materials/Spot");
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    EXPECT_EQ(b->GetFloat("_Silder"), 300) << "changing one copy leaves the next load alone";

    Write("Materials/Broken.json", R"({"shader": )");
    EXPECT_EQ(Resources::LoadMaterial("Materials/Broken"), nullptr);
    EXPECT_TRUE(Logged({"Materials/Broken.json", "bad JSON"})) << Errors();
    EXPECT_EQ(Resources::LoadMaterial("Materials/Absent"), nullptr);
    EXPECT_TRUE(Logged({"Materials/Absent"}));
}

TEST_F(ResourcesTest, UnloadUnusedDropsOnlyWhatNothingHolds) {
    Write("Prefabs/Kept.json", "{}");
    Write("Prefabs/Dropped.json", "{}");
    PrefabPtr kept = Resources::LoadPrefab("Prefabs/Kept");
    std::weak_ptr<const Prefab> dropped = Resources::LoadPrefab("Prefabs/Dropped");
    ASSERT_TRUE(kept && !dropped.expired()) << "the cache holds it";
    Resources::UnloadUnused();
    EXPECT_TRUE(dropped.expired());
    EXPECT_EQ(Resources::LoadPrefab("Prefabs/Kept"), kept);

    Resources::Clear();
    EXPECT_NE(Resources::LoadPrefab("Prefabs/Kept"), kept) << "Clear drops held entries too";
}

}  // namespace
