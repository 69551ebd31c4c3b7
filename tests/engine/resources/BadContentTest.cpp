// Content files the JSON library refuses in any way (bad syntax, numbers out of range, values of
// another shape): each reader logs the file and skips it, and the next good file loads. The
// out-of-range numbers once aborted the program; they stay here as regression cases. Numbers the
// parser keeps but a float cannot hold are refused field by field, with the file and the field.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/resources/AnimationClip.h"
#include "engine/resources/Material.h"
#include "engine/resources/Prefab.h"
#include "engine/resources/Sprite.h"
#include "tests/engine/resources/ResourceFixture.h"

using namespace eng;

namespace {

using BadContentTest = ResourceFixture;

// Reads one field of each numeric kind, each with a default the bad value must leave in place.
class NumberReader : public Component {
public:
    float value = 0;
    Vec2 pair;
    Vec3 triple;
    Color tint;
    std::vector<float> list;
    int count = 0;
    void Load(const Fields& f) override {
        value = f.Number("value", 5);
        pair = f.Vector2("pair", {1, 2});
        triple = f.Vector3("triple", {1, 2, 3});
        tint = f.GetColor("tint", Color::White());
        list = f.Numbers("list");
        count = f.Int("count", 7);
    }
};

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

// JSON has no NaN or infinity, so the parser gives neither: the numbers that reach the readers and
// no float can hold are the doubles past 3.4e38, whatever their spelling; integer fields also meet
// integers past 32 bits, the largest of which a signed read turns into -1.
TEST_F(BadContentTest, NumbersNoFloatCanHoldAreRefusedNamingTheFileAndTheField) {
    ComponentRegistry::Register<NumberReader>("NumberReader");
    const std::string tooLarge[] = {"1e39", "-1e39", "3.5e38", "1000000000000000000000000000000000000000",
                                    "-1000000000000000000000000000000000000000"};
    struct Field {
        const char* key;
        std::string (*json)(const std::string&);
    };
    const Field fields[] = {
        {"value", [](const std::string& v) { return v; }},
        {"pair", [](const std::string& v) { return "[0, " + v + "]"; }},
        {"triple", [](const std::string& v) { return "[" + v + ", 0, 0]"; }},
        {"tint", [](const std::string& v) { return "[1, 1, " + v + ", 1]"; }},
        {"list", [](const std::string& v) { return "[0, 1, " + v + "]"; }},
        {"list", [](const std::string& v) { return v; }},
    };
    Scene scene;
    int n = 0;
    for (const std::string& bad : tooLarge) {
        for (const Field& field : fields) {
            SCOPED_TRACE(std::string(field.key) + " = " + field.json(bad));
            const std::string name = "Prefabs/number" + std::to_string(n++);
            errors_.clear();
            Write(name + ".json", R"({"components": [{"type": "NumberReader", ")" + std::string(field.key) +
                                      "\": " + field.json(bad) + "}]}");
            PrefabPtr prefab = Resources::LoadPrefab(name);
            ASSERT_NE(prefab, nullptr) << Errors();
            GameObject* obj = prefab->Instantiate(scene, nullptr);
            ASSERT_NE(obj, nullptr) << Errors();
            const NumberReader* r = obj->GetComponent<NumberReader>();
            ASSERT_NE(r, nullptr);
            EXPECT_EQ(r->value, 5);
            EXPECT_EQ(r->pair, Vec2(1, 2));
            EXPECT_EQ(r->triple, Vec3(1, 2, 3));
            EXPECT_EQ(r->tint, Color::White());
            EXPECT_TRUE(r->list.empty());
            EXPECT_TRUE(Logged({name + ".json", "'" + std::string(field.key) + "'", "float range"}))
                << Errors();
        }
        // The object's own numbers: its rectangle keeps what it had.
        const std::string name = "Prefabs/number" + std::to_string(n++);
        errors_.clear();
        Write(name + ".json",
              R"({"pos": [)" + bad + R"(, 4], "scale": )" + bad + R"(, "rotation": )" + bad + "}");
        PrefabPtr prefab = Resources::LoadPrefab(name);
        ASSERT_NE(prefab, nullptr) << Errors();
        GameObject* obj = prefab->Instantiate(scene, nullptr);
        ASSERT_NE(obj, nullptr) << Errors();
        EXPECT_EQ(obj->transform().anchoredPosition, Vec2(0, 0)) << bad;
        EXPECT_EQ(obj->transform().localScale, Vec3(1, 1, 1)) << bad;
        for (const char* key : {"'pos'", "'scale'", "'rotation'"})
            EXPECT_TRUE(Logged({name + ".json", key, "float range"})) << bad << "\n" << Errors();

        // A material keeps its other properties.
        const std::string material = "Materials/number" + std::to_string(n++);
        errors_.clear();
        Write(material + ".json", R"({"floats": {"_Big": )" + bad +
                                      R"(, "_Ok": 2}, "vectors": {"_Far": [0, )" + bad +
                                      R"(], "_Near": [1, 2]}})");
        MaterialPtr m = Resources::LoadMaterial(material);
        ASSERT_NE(m, nullptr) << Errors();
        EXPECT_FALSE(m->HasProperty("_Big")) << bad;
        EXPECT_FALSE(m->HasProperty("_Far")) << bad;
        EXPECT_EQ(m->GetFloat("_Ok"), 2);
        EXPECT_TRUE(m->HasProperty("_Near"));
        EXPECT_TRUE(Logged({material + ".json", "'_Big'", "float range"})) << bad << "\n" << Errors();
        EXPECT_TRUE(Logged({material + ".json", "'_Far'", "float range"})) << bad << "\n" << Errors();
    }

    // Whole numbers past 32 bits; the largest float and the widest integers still read as numbers.
    for (const char* wide :
         {"18446744073709551615", "9223372036854775808", "-9223372036854775809", "4294967295", "1e10"}) {
        const std::string name = "Prefabs/number" + std::to_string(n++);
        errors_.clear();
        Write(name + ".json",
              R"({"components": [{"type": "NumberReader", "count": )" + std::string(wide) + "}]}");
        GameObject* obj = Resources::LoadPrefab(name)->Instantiate(scene, nullptr);
        ASSERT_NE(obj, nullptr) << Errors();
        EXPECT_EQ(obj->GetComponent<NumberReader>()->count, 7) << wide;
        EXPECT_TRUE(Logged({name + ".json", "'count'"})) << wide << "\n" << Errors();
    }
    const std::string good = "Prefabs/number" + std::to_string(n++);
    errors_.clear();
    Write(good + ".json",
          R"({"components": [{"type": "NumberReader", "value": 3.4e38,)"
          R"( "list": [18446744073709551615, -9223372036854775808], "count": -2147483648}]})");
    GameObject* obj = Resources::LoadPrefab(good)->Instantiate(scene, nullptr);
    ASSERT_NE(obj, nullptr) << Errors();
    const NumberReader* r = obj->GetComponent<NumberReader>();
    EXPECT_FLOAT_EQ(r->value, 3.4e38f);
    EXPECT_EQ(r->list, (std::vector<float>{1.8446744e19f, -9.223372e18f}));
    EXPECT_EQ(r->count, INT32_MIN);
    EXPECT_TRUE(errors_.empty()) << Errors();
}

// The same numbers in a clip refuse the whole clip (a broken key would play wrong), and in a
// sprite's slicing file leave the sprite without borders; each log names the file and the place.
TEST_F(BadContentTest, ClipAndBorderNumbersNoFloatCanHoldAreRefusedNamingTheFileAndThePlace) {
    // 3.4028235e38 lies just past the largest float, close enough that a bare conversion rounds it
    // down to a finite float and the clip's old finiteness check let it through.
    const std::string tooLarge[] = {"1e39", "-1e39", "3.5e38", "3.4028235e38",
                                    "1000000000000000000000000000000000000000"};
    struct Place {
        const char* where;  // as the log names it
        std::string (*json)(const std::string&);
    };
    const Place clipPlaces[] = {
        {"'length'", [](const std::string& v) { return R"({"length": )" + v + "}"; }},
        {"track 0 key 1 time",
         [](const std::string& v) {
             return R"({"tracks": [{"property": "alpha", "keys": [[0, 1], [)" + v + ", 0]]}]}";
         }},
        {"track 0 key 0 value",
         [](const std::string& v) {
             return R"({"tracks": [{"property": "rotation", "keys": [[0, )" + v + "]]}], \"length\": 1}";
         }},
        {"track 0 key 0 value",
         [](const std::string& v) {
             return R"({"tracks": [{"property": "scale", "keys": [[0, )" + v + "]]}], \"length\": 1}";
         }},
        {"track 0 key 0 value",
         [](const std::string& v) {
             return R"({"tracks": [{"property": "position", "keys": [[0, [1, )" + v + "]]]}], \"length\": 1}";
         }},
        {"track 0 key 0 value",
         [](const std::string& v) {
             return R"({"tracks": [{"property": "color", "keys": [[0, [1, 1, )" + v + "]]]}], \"length\": 1}";
         }},
        {"event 0 time",
         [](const std::string& v) { return R"({"events": [{"time": )" + v + R"(, "function": "Ping"}]})"; }},
    };
    const char* borders[] = {"[%, 0, 0, 0]", "[1, 2, 3, %]"};
    int n = 0;
    for (const std::string& bad : tooLarge) {
        for (const Place& place : clipPlaces) {
            const std::string text = place.json(bad);
            SCOPED_TRACE(text);
            const std::string name = "Anim/number" + std::to_string(n++);
            errors_.clear();
            Write(name + ".json", text);
            EXPECT_EQ(Resources::LoadAnimationClip(name), nullptr);
            EXPECT_TRUE(Logged({name + ".json", place.where, "float range"})) << Errors();
        }
        for (std::string border : borders) {
            border.replace(border.find('%'), 1, bad);
            SCOPED_TRACE(border);
            const std::string name = "Atlas/UI/number" + std::to_string(n++);
            errors_.clear();
            Write(name + ".svg", kSvg);
            Write(name + ".json", R"({"border": )" + border + "}");
            SpritePtr sprite = Resources::LoadSprite(name);
            ASSERT_NE(sprite, nullptr) << Errors();
            EXPECT_FALSE(sprite->hasBorder());
            EXPECT_TRUE(Logged({name + ".json", "'border'", "float range"})) << Errors();
        }
    }

    // The largest float and the widest integers still read.
    errors_.clear();
    Write("Anim/wide.json",
          R"({"tracks": [{"property": "rotation", "keys": [[0, 3.4e38], [1, 18446744073709551615]]}]})");
    AnimationClipPtr clip = Resources::LoadAnimationClip("Anim/wide");
    ASSERT_NE(clip, nullptr) << Errors();
    EXPECT_FLOAT_EQ(clip->tracks[0].keys[0].value[0], 3.4e38f);
    EXPECT_FLOAT_EQ(clip->tracks[0].keys[1].value[0], 1.8446744e19f);
    Write("Atlas/UI/wide.svg", kSvg);
    Write("Atlas/UI/wide.json", R"({"border": [3.4e38, 0, 18446744073709551615, 1]})");
    SpritePtr sprite = Resources::LoadSprite("Atlas/UI/wide");
    ASSERT_NE(sprite, nullptr) << Errors();
    EXPECT_FLOAT_EQ(sprite->borderLeft, 3.4e38f);
    EXPECT_FLOAT_EQ(sprite->borderRight, 1.8446744e19f);
    EXPECT_EQ(sprite->borderTop, 1);
    EXPECT_TRUE(errors_.empty()) << Errors();
}

}  // namespace
