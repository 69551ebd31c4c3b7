#include <gtest/gtest.h>

#include <SDL2/SDL_events.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"

using namespace eng;

namespace {

SDL_Event MouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.which = which;
    e.button.x = x;
    e.button.y = y;
    return e;
}

SDL_Event MouseMotion(int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.which = which;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

SDL_Event Wheel(int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.y = y;
    e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    return e;
}

SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

SDL_Event KeyEvent(Uint32 type, SDL_Keycode sym, bool repeat = false, Uint16 mod = KMOD_NONE) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = sym;
    e.key.keysym.mod = mod;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

class InputTest : public ::testing::Test {
protected:
    void SetUp() override {
        Time::Reset();
        Time::SetFixedStep(0.1);
        Input::SetScreenSize(200, 100);
        Input::Reset();
        Log::SetConsoleEnabled(false);
    }
    void TearDown() override {
        Input::Reset();
        Time::Reset();
        Log::SetConsoleEnabled(true);
    }
    // One frame: the clock, then the frame's events.
    void Frame(const std::vector<SDL_Event>& events = {}) {
        Time::BeginFrame();
        Input::BeginFrame();
        for (auto& e : events) Input::ProcessEvent(e);
    }
    static const Touch* Find(int id) {
        for (auto& t : Input::touches())
            if (t.fingerId == id) return &t;
        return nullptr;
    }
    static float PinchDistance() {
        const Touch* a = Find(Input::kPinchFingerA);
        const Touch* b = Find(Input::kPinchFingerB);
        return a && b ? Vec2::Distance(a->position, b->position) : -1;
    }
};

TEST_F(InputTest, LeftMouseIsFingerZeroThroughItsPhasesYUp) {
    Frame({MouseButton(SDL_MOUSEBUTTONDOWN, 10, 30)});
    ASSERT_EQ(Input::touchCount(), 1);
    Touch t = Input::GetTouch(0);
    EXPECT_EQ(t.fingerId, 0);
    EXPECT_EQ(t.phase, TouchPhase::Began);
    EXPECT_EQ(t.position, Vec2(10, 70));

    Frame({MouseMotion(15, 20)});
    t = Input::GetTouch(0);
    EXPECT_EQ(t.phase, TouchPhase::Moved);
    EXPECT_EQ(t.position, Vec2(15, 80));
    EXPECT_EQ(t.deltaPosition, Vec2(5, 10));

    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vec2(0, 0));

    Frame({MouseButton(SDL_MOUSEBUTTONUP, 15, 20)});
    ASSERT_EQ(Input::touchCount(), 1) << "an ended touch is listed in the frame it ended";
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    Frame();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, IgnoresMouseEventsSynthesisedFromTouchesAndOtherButtons) {
    Frame({MouseButton(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID),
           MouseButton(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_RIGHT)});
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, ReleaseAndPressInOneFrameShowBothInTurn) {
    Frame({MouseButton(SDL_MOUSEBUTTONDOWN, 10, 10)});
    Frame({MouseButton(SDL_MOUSEBUTTONUP, 10, 10), MouseButton(SDL_MOUSEBUTTONDOWN, 50, 50)});
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).position, Vec2(50, 50));
}

TEST_F(InputTest, DoubleClickInOneSlowFrameEndsBothTaps) {
    Frame({MouseButton(SDL_MOUSEBUTTONDOWN, 10, 10), MouseButton(SDL_MOUSEBUTTONUP, 10, 10),
           MouseButton(SDL_MOUSEBUTTONDOWN, 10, 10), MouseButton(SDL_MOUSEBUTTONUP, 10, 10)});
    Frame();  // the second tap: pressed and released at once
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    Frame();
    EXPECT_EQ(Input::touchCount(), 0) << "no finger stays held";
}

TEST_F(InputTest, RealFingersScaleNormalisedCoordinatesAndGetTheirOwnIds) {
    Frame({Finger(SDL_FINGERDOWN, 7777, 0.5f, 0.25f), Finger(SDL_FINGERDOWN, 8888, 0.f, 1.f)});
    ASSERT_EQ(Input::touchCount(), 2);
    Touch a = Input::GetTouch(0), b = Input::GetTouch(1);
    EXPECT_EQ(a.position, Vec2(100, 75));
    EXPECT_EQ(b.position, Vec2(0, 0));
    EXPECT_NE(a.fingerId, b.fingerId);
    for (int id : {a.fingerId, b.fingerId}) {
        EXPECT_NE(id, 0) << "finger 0 is the mouse";
        EXPECT_NE(id, Input::kPinchFingerA);
        EXPECT_NE(id, Input::kPinchFingerB);
    }
    Frame({Finger(SDL_FINGERMOTION, 7777, 0.25f, 0.25f), Finger(SDL_FINGERUP, 8888, 0.f, 1.f)});
    EXPECT_EQ(Find(a.fingerId)->phase, TouchPhase::Moved);
    EXPECT_EQ(Find(a.fingerId)->position, Vec2(50, 75));
    EXPECT_EQ(Find(b.fingerId)->phase, TouchPhase::Ended);
}

TEST_F(InputTest, EscapeAndAndroidBackAreTheBackKeyForOneFrame) {
    for (SDL_Keycode sym : {SDLK_ESCAPE, SDLK_AC_BACK}) {
        Frame({KeyEvent(SDL_KEYDOWN, sym)});
        EXPECT_TRUE(Input::GetKeyDown(Key::Back)) << sym;
        EXPECT_TRUE(Input::GetKey(Key::Back));
        Frame({KeyEvent(SDL_KEYDOWN, sym, true)});
        EXPECT_FALSE(Input::GetKeyDown(Key::Back)) << "a key repeat is no new press";
        EXPECT_TRUE(Input::GetKey(Key::Back));
        Frame({KeyEvent(SDL_KEYUP, sym)});
        EXPECT_FALSE(Input::GetKey(Key::Back));
    }
    Frame({KeyEvent(SDL_KEYDOWN, SDLK_F2)});
    EXPECT_TRUE(Input::GetKeyDown(Key::F2));
    EXPECT_FALSE(Input::GetKeyDown(Key::Back));

    Frame();
    Input::InjectKey(Key::Back);
    EXPECT_TRUE(Input::GetKeyDown(Key::Back));
    EXPECT_FALSE(Input::GetKey(Key::Back)) << "an injected key is a tap";
    Frame();
    EXPECT_FALSE(Input::GetKeyDown(Key::Back));
}

TEST_F(InputTest, PasteShortcutsAreThePasteKeyForOneFrame) {
    struct Case {
        SDL_Keycode sym;
        Uint16 mod;
        bool paste;
    };
    for (const Case c :
         {Case{SDLK_v, KMOD_LCTRL, true}, Case{SDLK_v, KMOD_RCTRL, true}, Case{SDLK_v, KMOD_LGUI, true},
          Case{SDLK_INSERT, KMOD_LSHIFT, true}, Case{SDLK_v, KMOD_NONE, false},
          Case{SDLK_v, KMOD_LSHIFT, false}, Case{SDLK_INSERT, KMOD_NONE, false}}) {
        Frame({KeyEvent(SDL_KEYDOWN, c.sym, false, c.mod)});
        EXPECT_EQ(Input::GetKeyDown(Key::Paste), c.paste) << c.sym << " " << c.mod;
        Frame();
        EXPECT_FALSE(Input::GetKeyDown(Key::Paste));
    }
}

TEST_F(InputTest, TextForOneFrameAndQuitRequests) {
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    std::snprintf(text.text.text, sizeof text.text.text, "%s", "h\xc3\xa9");
    Frame({text});
    Input::InjectText("!");
    EXPECT_EQ(Input::inputString(), "h\xc3\xa9!");
    Frame();
    EXPECT_EQ(Input::inputString(), "");

    EXPECT_FALSE(Input::quitRequested());
    SDL_Event close{};
    close.type = SDL_WINDOWEVENT;
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    EXPECT_FALSE(Input::ProcessEvent(close));
    EXPECT_TRUE(Input::quitRequested());
    Input::Reset();
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    EXPECT_FALSE(Input::ProcessEvent(quit));
    EXPECT_TRUE(Input::quitRequested());
}

TEST_F(InputTest, WheelPinchesTwoFingersAroundThePointerAndEndsAfterThePause) {
    Frame({MouseMotion(100, 40), Wheel(1)});
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Find(Input::kPinchFingerA)->phase, TouchPhase::Began);
    EXPECT_EQ(Find(Input::kPinchFingerA)->position, Vec2(0, 60));
    EXPECT_EQ(Find(Input::kPinchFingerB)->position, Vec2(200, 60));

    // The first step shows the frame after the fingers began, so a pinch reader sees it move.
    Frame();
    EXPECT_EQ(Find(Input::kPinchFingerA)->phase, TouchPhase::Moved);
    EXPECT_NEAR(PinchDistance(), 220, 1e-3);
    Frame({Wheel(1)});
    EXPECT_NEAR(PinchDistance(), 242, 1e-3);
    Frame({Wheel(-1)});
    EXPECT_NEAR(PinchDistance(), 220, 1e-3);
    Vec2 mid = (Find(Input::kPinchFingerA)->position + Find(Input::kPinchFingerB)->position) / 2;
    EXPECT_EQ(mid, Vec2(100, 60));

    Frame();  // 0.1 s after the last step
    Frame();  // 0.2 s
    EXPECT_EQ(Find(Input::kPinchFingerA)->phase, TouchPhase::Stationary);
    Frame();  // 0.3 s: past the pause
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Find(Input::kPinchFingerA)->phase, TouchPhase::Ended);
    EXPECT_EQ(Find(Input::kPinchFingerB)->phase, TouchPhase::Ended);
    Frame();
    EXPECT_EQ(Input::touchCount(), 0);

    // A new gesture starts again at the base distance.
    Frame({Wheel(2)});
    Frame();
    EXPECT_NEAR(PinchDistance(), 200 * 1.21f, 1e-3);
}

TEST_F(InputTest, WheelDoesNotPinchWhileTheButtonHoldsFingerZero) {
    Frame({MouseButton(SDL_MOUSEBUTTONDOWN, 100, 50), Wheel(1)});
    Frame({Wheel(1)});
    EXPECT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Find(Input::kPinchFingerA), nullptr);
}

TEST_F(InputTest, BadInjectionsAreLoggedNotApplied) {
    std::vector<std::string> errors;
    int hook = Log::AddHook([&](const std::string& m, const std::string&, LogType type) {
        if (type == LogType::Error) errors.push_back(m);
    });
    Frame();
    Input::InjectPointerMove(3, {1, 1});
    Input::InjectPointerUp(3, {1, 1});
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0) << "out of range gives an empty touch";
    Log::RemoveHook(hook);
    EXPECT_EQ(errors.size(), 3u);
    EXPECT_EQ(Input::touchCount(), 0);
}

}  // namespace
