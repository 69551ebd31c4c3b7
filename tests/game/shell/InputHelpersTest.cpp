// The input helpers on the running game: the toggle's two pictures, the callback part and its
// tablet layout, the canvas match rule, the pointer relay and its shared click filter, and the
// overlay that passes a tap to the object below it.
#include <vector>

#include "ShellGame.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/Toggle.h"
#include "game/audio/AudioManager.h"
#include "game/shell/EventPermeate.h"
#include "game/shell/SetCameraAndCanvas.h"
#include "game/shell/UGUIEventListener.h"
#include "game/shell/UICallBack.h"
#include "game/shell/UIManager.h"
#include "game/shell/UniversalButton.h"
#include "game/shell/UniversalToggle.h"

namespace game {
namespace {

class InputHelpersTest : public ShellGame {
protected:
    void SetUp() override {
        ShellGame::SetUp();
        Boot().Frames(2);
        ASSERT_NE(UIManager::Instance(), nullptr);
        layer_ = UIManager::Instance()->popUI.get();
        ASSERT_NE(layer_, nullptr);
    }
    void TearDown() override {
        Screen::Set(1080, 1920, 420);
        ShellGame::TearDown();
    }
    // A box centred at design point (x, y) from the top-left, taking pointer hits.
    GameObject* Box(const std::string& name, float x, float y, float w, float h,
                    GameObject* parent = nullptr) {
        GameObject* g = GameObject::Create(name, parent ? parent : layer_);
        g->transform().Set({0, 1}, {0, 1}, {0.5f, 0.5f}, {x, -y}, {w, h});
        g->AddComponent<Image>();
        return g;
    }
    GameObject* Overlay(const std::string& name) {
        GameObject* g = GameObject::Create(name, layer_);
        g->transform().Set({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
        g->AddComponent<Image>();
        return g;
    }
    void Tap(float x, float y) {
        ASSERT_TRUE(host_->Run("tap " + std::to_string(x) + " " + std::to_string(y) + "\nframes 1\n"))
            << host_->error();
    }
    GameObject* layer_ = nullptr;
};

// Counts every event a listener passes on.
struct Counts {
    int click = 0, down = 0, up = 0, enter = 0, exit = 0, startDrag = 0, drag = 0, endDrag = 0;
    void Listen(UGUIEventListener* l) {
        l->onClick = [this](PointerEventData&) { ++click; };
        l->onDown = [this](PointerEventData&) { ++down; };
        l->onUp = [this](PointerEventData&) { ++up; };
        l->onEnter = [this](PointerEventData&) { ++enter; };
        l->onExit = [this](PointerEventData&) { ++exit; };
        l->onStartDrag = [this](PointerEventData&) { ++startDrag; };
        l->onDrag = [this](PointerEventData&) { ++drag; };
        l->onEndDrag = [this](PointerEventData&) { ++endDrag; };
    }
};

// The game's shared button sounds on every click, besides what its screen does; a plain one is silent.
TEST_F(InputHelpersTest, TheSharedButtonClicksWithItsSound) {
    AudioManager* audio = AudioManager::Instance();
    ASSERT_NE(audio, nullptr);
    ASSERT_GE(audio->allAudioSource.size(), 2u);
    AudioSource* effects = audio->allAudioSource[1].get();
    ASSERT_NE(effects, nullptr);
    Box("plain", 300, 500, 200, 120)->AddComponent<Button>();
    auto* shared = Box("shared", 700, 500, 200, 120)->AddComponent<UniversalButton>();
    int clicks = 0;
    shared->onClick.AddListener([&clicks] { ++clicks; });
    host_->Frames(1);

    Tap(300, 500);
    EXPECT_FALSE(effects->isPlaying());
    for (int i = 1; i <= 2; ++i) {
        Tap(700, 500);
        EXPECT_EQ(clicks, i);
        EXPECT_TRUE(effects->isPlaying());
        ASSERT_TRUE(effects->clip());
        EXPECT_EQ(effects->clip()->name(), "UniversalBtnClick");
        host_->Wait(0.6);  // the click is over
        EXPECT_FALSE(effects->isPlaying());
    }
}

TEST_F(InputHelpersTest, ToggleShowsEachPictureOnlyInItsState) {
    struct Case {
        bool withOn, withOff;
    };
    for (Case c : {Case{true, false}, Case{false, true}, Case{true, true}}) {
        for (bool startOn : {false, true}) {
            SCOPED_TRACE(testing::Message()
                         << "On " << c.withOn << " Off " << c.withOff << " start " << startOn);
            GameObject* obj = Box("tgl", 200, 200, 100, 100);
            auto* toggle = obj->AddComponent<Toggle>();
            toggle->SetIsOnWithoutNotify(startOn);
            GameObject* on = Box("on", 0, 0, 50, 50, obj);
            GameObject* off = Box("off", 0, 0, 50, 50, obj);
            auto* ut = obj->AddComponent<UniversalToggle>();
            if (c.withOn) ut->On = on->GetComponent<Image>();
            if (c.withOff) ut->Off = off->GetComponent<Image>();
            host_->Frames(1);  // its first frame
            ASSERT_EQ(ut->toggleSelf.get(), toggle);
            auto check = [&](bool isOn) {
                EXPECT_EQ(on->activeSelf(), c.withOn ? isOn : true) << "isOn " << isOn;
                EXPECT_EQ(off->activeSelf(), c.withOff ? !isOn : true) << "isOn " << isOn;
            };
            check(startOn);
            toggle->SetIsOn(!startOn);
            check(!startOn);
            toggle->SetIsOn(startOn);
            check(startOn);
            GameObject::Destroy(obj);
            host_->Frames(1);
        }
    }
}

TEST_F(InputHelpersTest, ToggleAPictureOnItsOwnObjectIsSwitchedNotTheToggle) {
    GameObject* obj = Box("tgl", 200, 200, 100, 100);
    auto* toggle = obj->AddComponent<Toggle>();
    auto* ut = obj->AddComponent<UniversalToggle>();
    ut->Off = obj->GetComponent<Image>();
    host_->Frames(1);
    toggle->SetIsOn(true);
    EXPECT_TRUE(obj->activeSelf());
    EXPECT_FALSE(obj->GetComponent<Image>()->enabled());
    toggle->SetIsOn(false);
    EXPECT_TRUE(obj->GetComponent<Image>()->enabled());
}

TEST_F(InputHelpersTest, ToggleWithoutAToggleIsAContentError) {
    host_->ExpectError("UniversalToggle on");
    GameObject* obj = Box("bare", 200, 200, 100, 100);
    obj->AddComponent<UniversalToggle>();
    host_->Frames(1);
}

TEST_F(InputHelpersTest, CallBackRunsOnItsButtonAndOnlyWhenSet) {
    GameObject* part = Overlay("part");
    GameObject* btn = Box("btn", 540, 960, 300, 150, part);
    auto* cb = part->AddComponent<UICallBack>();
    cb->btnCallback = btn->AddComponent<Button>();
    host_->Frames(1);
    Tap(540, 960);  // nothing stored: nothing runs
    int runs = 0;
    cb->callback = [&runs] { ++runs; };
    Tap(540, 960);
    Tap(100, 100);  // beside the button
    EXPECT_EQ(runs, 1);
}

TEST_F(InputHelpersTest, CallBackTakesTheDesignSizeOnTabletsWheneverItBecomesActive) {
    GameObject* part = Overlay("part");
    part->AddComponent<UICallBack>();
    EXPECT_EQ(part->transform().anchorMax, Vec2(1, 1));  // a phone: stretched as laid out
    part->SetActive(false);
    Screen::Set(1536, 2048, 264);  // 9.7 inches across
    part->SetActive(true);
    const RectTransform& t = part->transform();
    EXPECT_EQ(t.anchorMin, Vec2(0.5f, 0.5f));
    EXPECT_EQ(t.anchorMax, Vec2(0.5f, 0.5f));
    EXPECT_EQ(t.sizeDelta, Vec2(1080, 1920));
}

TEST(SetCameraAndCanvasRule, MatchesHeightFromAspect059) {
    const struct {
        int w, h;
        float match;
    } cases[] = {{1080, 1920, 0}, {1200, 1920, 1}, {590, 1000, 1},
                 {589, 1000, 0},  {1536, 2048, 1}, {1920, 1080, 1}};
    for (auto c : cases) EXPECT_EQ(SetCameraAndCanvas::MatchFor(c.w, c.h), c.match) << c.w << "x" << c.h;
}

TEST_F(InputHelpersTest, TheMainSceneSetsBothCanvasesOnItsFirstFrame) {
    for (const char* canvas : {"Canvas", "PopCanvas"}) {
        GameObject* g = host_->Find(canvas);
        ASSERT_NE(g, nullptr) << canvas;
        EXPECT_EQ(g->GetComponent<CanvasScaler>()->matchWidthOrHeight, 0) << canvas;  // 1080 x 1920: by width
    }
}

TEST_F(InputHelpersTest, ListenerPassesEveryEventAndGetReusesIt) {
    GameObject* obj = Box("obj", 540, 960, 300, 300);
    UGUIEventListener* l = UGUIEventListener::Get(obj);
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(UGUIEventListener::Get(obj), l);
    EXPECT_EQ(UGUIEventListener::Get(nullptr), nullptr);
    Counts n;
    n.Listen(l);
    Tap(540, 960);
    EXPECT_EQ(n.down, 1);
    EXPECT_EQ(n.up, 1);
    EXPECT_EQ(n.click, 1);
    EXPECT_GE(n.enter, 1);
    ASSERT_TRUE(host_->Run("drag 500 960 560 700 0.3\nframes 2\n")) << host_->error();
    EXPECT_EQ(n.startDrag, 1);
    EXPECT_GE(n.drag, 1);
    EXPECT_EQ(n.endDrag, 1);
    EXPECT_EQ(n.click, 1);  // a drag is no click
    EXPECT_GE(n.exit, 1);
    l->SetEventNil();
    Tap(540, 960);
    EXPECT_EQ(n.click, 1);
    EXPECT_EQ(n.down, 3);
}

TEST_F(InputHelpersTest, ClickFilterSilencesClicksOfEveryListenerOnly) {
    Counts a, b;
    a.Listen(UGUIEventListener::Get(Box("a", 300, 960, 200, 200)));
    b.Listen(UGUIEventListener::Get(Box("b", 800, 960, 200, 200)));
    std::vector<GameObject*> asked;
    UGUIEventListener::ClickListenerHandle = [&asked](PointerEventData& e) {
        asked.push_back(e.pointerPress);
        return false;
    };
    Tap(300, 960);
    Tap(800, 960);
    EXPECT_EQ(a.click + b.click, 0);
    EXPECT_EQ(a.down + b.down, 2);
    EXPECT_EQ(a.up + b.up, 2);
    EXPECT_EQ(asked.size(), 2u);
    UGUIEventListener::ClickListenerHandle = [](PointerEventData&) { return true; };
    Tap(300, 960);
    EXPECT_EQ(a.click, 1);
}

TEST_F(InputHelpersTest, PermeatePassesTheSameEventsToItsTargetUnderThePointerOnly) {
    GameObject* below = Box("below", 540, 960, 300, 150);
    int clicks = 0;
    below->AddComponent<Button>()->onClick.AddListener([&clicks] { ++clicks; });
    Counts seen;
    seen.Listen(UGUIEventListener::Get(below));  // beside the button, to see downs and ups
    GameObject* overlay = Overlay("overlay");
    auto* permeate = overlay->AddComponent<EventPermeate>();
    permeate->target = below;
    host_->Frames(1);
    Tap(540, 960);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(seen.down, 1);
    EXPECT_EQ(seen.up, 1);
    Tap(540, 400);  // over the overlay only
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(seen.down, 1);
    below->SetActive(false);  // hidden: never under the pointer
    Tap(540, 960);
    below->SetActive(true);
    EXPECT_EQ(clicks, 1);
    permeate->target = nullptr;
    Tap(540, 960);
    EXPECT_EQ(clicks, 1);
    // An overlay aimed at itself, or two aimed at each other, deliver once and stop.
    permeate->target = overlay;
    Tap(540, 960);
    GameObject* top = Overlay("top");
    top->AddComponent<EventPermeate>()->target = overlay;
    permeate->target = top;
    Tap(540, 960);
    EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace game
