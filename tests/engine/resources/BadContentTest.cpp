// Content files the JSON library refuses in any way (bad syntax, numbers out of range, values of
// another shape): each reader logs the file and skips it, and the next good file loads. The
// out-of-range numbers once aborted the program; they stay here as regression cases.
#include "engine/resources/AnimationClip.h"
#include "engine/resources/Material.h"
#include "engine/resources/Prefab.h"
#include "engine/resources/Sprite.h"
#include "tests/engine/resources/ResourceFixture.h"

using namespace eng;

namespace {

using BadContentTest = ResourceFixture;

constexpr const char* kSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="20" viewBox="0 0 40 20">)"
    R"(<rect width="40" height="20" fill="#ff0000"/></svg>)";

TEST_F(BadContentTest, EachReaderLogsAndSkipsAFileTheJsonLibraryRefuses) {
    const char* bad[] = {
        R"({"scale": 1e999})",
        R"({"name": "a", "children": [{"position": [-1e999, 0]}]})",
        R"({"components": [{"type": "X", "value": 1E+400}]})",
        R"({"a": 1e999, "b": )",
        R"({"a": "\ud800"})",
        R"([1e999])",
    };
    int n = 0;
    for (const char* text : bad) {
        const std::string name = "bad" + std::to_string(n++);
        errors_.clear();
        Write("Prefabs/" + name + ".json", text);
        EXPECT_EQ(Resources::LoadPrefab("Prefabs/" + name), nullptr) << text;
        EXPECT_TRUE(Logged({"Prefabs/" + name + ".json"})) << text << "\n" << Errors();

        errors_.clear();
        Write("Anim/" + name + ".json", text);
        EXPECT_EQ(Resources::LoadAnimationClip("Anim/" + name), nullptr) << text;
        EXPECT_TRUE(Logged({"Anim/" + name + ".json"})) << text << "\n" << Errors();

        errors_.clear();
        Write("Materials/" + name + ".json", text);
        EXPECT_EQ(Resources::LoadMaterial("Materials/" + name), nullptr) << text;
        EXPECT_TRUE(Logged({"Materials/" + name + ".json"})) << text << "\n" << Errors();

        // A sprite's slicing file: the picture loads, without borders.
        errors_.clear();
        Write("Atlas/UI/" + name + ".svg", kSvg);
        Write("Atlas/UI/" + name + ".json", text);
        SpritePtr sprite = Resources::LoadSprite("Atlas/UI/" + name);
        ASSERT_NE(sprite, nullptr) << text << "\n" << Errors();
        EXPECT_FALSE(sprite->hasBorder()) << text;
        EXPECT_TRUE(Logged({"Atlas/UI/" + name + ".json"})) << text << "\n" << Errors();
    }
    // A clip's number out of range inside a good file's shape.
    errors_.clear();
    Write("Anim/long.json", R"({"length": 1e999, "tracks": []})");
    EXPECT_EQ(Resources::LoadAnimationClip("Anim/long"), nullptr);
    EXPECT_TRUE(Logged({"Anim/long.json"})) << Errors();

    Write("Prefabs/good.json", R"({"name": "good"})");
    EXPECT_NE(Resources::LoadPrefab("Prefabs/good"), nullptr) << Errors();
}

}  // namespace
