// Plays the program's opening screen headless, as a player would: taps, drags, pinches, and looks at
// the screenshot and the scene dump.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/core/Scene.h"
#include "engine/host/TestHost.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UISystem.h"
#include "game/GameApp.h"
#include "game/demo/DemoPop.h"

using namespace eng;

namespace {

TestHost::Setup DemoSetup() {
    TestHost::Setup s;
    s.config = game::MakeAppConfig();
    s.show = "Prefabs/Demo/UIDemo";  // the program boots the main scene; the demo is shown by name
    return s;
}

// Finds an object in a dump by the end of its path.
const nlohmann::json* FindInDump(const nlohmann::json& node, const std::string& suffix) {
    if (node.is_object()) {
        std::string path = node.value("path", "");
        if (path.size() >= suffix.size() &&
            path.compare(path.size() - suffix.size(), suffix.size(), suffix) == 0)
            return &node;
        if (node.contains("children"))
            for (auto& c : node["children"])
                if (auto* f = FindInDump(c, suffix)) return f;
    } else if (node.is_array()) {
        for (auto& c : node)
            if (auto* f = FindInDump(c, suffix)) return f;
    }
    return nullptr;
}

TEST(DemoScreen, ButtonPopsWhenTappedAndNotWhenDraggedOff) {
    TestHost host(DemoSetup());
    ASSERT_TRUE(host.ok());
    host.Frames(2);
    auto* pop = host.Find("btnPop")->GetComponent<game::DemoPop>();
    ASSERT_NE(pop, nullptr);
    ASSERT_TRUE(host.Run("tap-object btnPop\nwait 0.05")) << host.error();
    EXPECT_EQ(pop->pops(), 1);
    EXPECT_GT(host.Find("btnPop")->transform().localScale.x, 1.01f) << "the pop tween is under way";
    host.Wait(0.5);
    EXPECT_NEAR(host.Find("btnPop")->transform().localScale.x, 1.f, 1e-3);

    // Pressing the button and sliding far away is no click.
    ASSERT_TRUE(host.Run("drag 700 1180 700 1700 0.3")) << host.error();
    EXPECT_EQ(pop->pops(), 1);
}

TEST(DemoScreen, OneFingerPansThePictureAndTwoFingersZoomIt) {
    TestHost host(DemoSetup());
    ASSERT_TRUE(host.ok());
    host.Frames(2);
    GameObject* scene = host.Find("Picture/Scene");
    ASSERT_NE(scene, nullptr);
    float x0 = scene->transform().anchoredPosition.x;
    ASSERT_TRUE(host.Run("drag 540 1700 300 1700 0.3\nwait 1")) << host.error();
    EXPECT_LT(scene->transform().anchoredPosition.x, x0 - 50) << "dragged left";

    ASSERT_TRUE(host.Run("pinch 540 1700 2 0.5\nframes 2")) << host.error();
    EXPECT_NEAR(scene->transform().localScale.x, 2.f, 0.05f);
}

TEST(DemoScreen, TapOnMissingObjectFailsTheRun) {
    TestHost host(DemoSetup());
    ASSERT_TRUE(host.ok());
    host.ExpectError("no active object whose path ends with 'NoSuchThing'");
    EXPECT_FALSE(host.Run("tap-object NoSuchThing"));
    EXPECT_NE(host.error().find("NoSuchThing"), std::string::npos);
}

TEST(DemoScreen, ScreenshotAndDumpShowTheScreen) {
    TestHost host(DemoSetup());
    ASSERT_TRUE(host.ok());
    host.Frames(90);  // the spotlight has closed
    std::string png = host.dataDir() + "/demo.png";
    ASSERT_TRUE(host.Screenshot(png));
    SDL_Surface* raw = IMG_Load(png.c_str());
    ASSERT_NE(raw, nullptr);
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->w, 1080);
    EXPECT_EQ(s->h, 1920);
    auto pixel = [&](int x, int y) {
        const uint8_t* p = static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * 4;
        return std::array<int, 3>{p[0], p[1], p[2]};
    };
    // The spotlight's hole shows the button bright green; outside it the overlay darkens the screen.
    Rect r = host.app().ui()->DesignRect(*host.Find("btnPop"));
    auto inHole = pixel(static_cast<int>(r.x + r.width / 2), static_cast<int>(r.y + r.height * 0.75f));
    EXPECT_GT(inHole[1], 120) << "green button in the hole";
    EXPECT_GT(inHole[1], inHole[0] + 40);
    auto corner = pixel(5, 5);
    EXPECT_LT(corner[0] + corner[1] + corner[2], 60) << "darkened outside the hole";
    SDL_FreeSurface(s);

    auto dump = nlohmann::json::parse(host.DumpScene());
    auto* thai = FindInDump(dump, "Panel/txtTH");
    ASSERT_NE(thai, nullptr);
    EXPECT_EQ(thai->at("components")[0]["type"], "Text");
    auto* button = FindInDump(dump, "btnPop");
    ASSERT_NE(button, nullptr);
    auto rect = button->at("rect");
    EXPECT_NEAR(rect[0].get<double>(), r.x, 0.1);
    EXPECT_NEAR(rect[2].get<double>(), 520, 0.1);
    bool interactable = false;
    for (auto& c : button->at("components"))
        if (c["type"] == "Button") interactable = c["interactable"];
    EXPECT_TRUE(interactable);
}

}  // namespace
