// A resized window is a new screen shape: the screen's size, the touch mapping and the root
// canvases follow it in the next frame.
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/host/TestHost.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"

namespace eng {
namespace {

void PushResize(int w, int h) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    e.window.data1 = w;
    e.window.data2 = h;
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

TEST(WindowResize, TheScreenAndItsCanvasesFollowTheWindow) {
    TestHost host(TestHost::Setup{});
    ASSERT_TRUE(host.ok());
    GameObject* root = host.scene().CreateObject("Canvas");
    root->AddComponent<Canvas>();
    root->AddComponent<CanvasScaler>()->matchWidthOrHeight = 1;
    host.Frames(1);
    EXPECT_EQ(root->transform().size(), Vec2(1080, 1920));
    PushResize(1536, 2048);  // the headless window is one screen pixel a unit
    host.Frames(1);
    EXPECT_EQ(Screen::width(), 1536);
    EXPECT_EQ(Screen::height(), 2048);
    host.Frames(1);
    EXPECT_NEAR(root->transform().size().x, 1920 * 1536.f / 2048.f, 0.5f);
    EXPECT_NEAR(root->transform().size().y, 1920, 0.5f);
    PushResize(0, 0);  // nonsense is ignored
    host.Frames(1);
    EXPECT_EQ(Screen::width(), 1536);
}

}  // namespace
}  // namespace eng
