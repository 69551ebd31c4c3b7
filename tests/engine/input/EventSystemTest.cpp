#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/TimeState.h"
#include "engine/input/EventSystem.h"
#include "engine/input/Input.h"
#include "engine/input/InputState.h"
#include "engine/platform/Screen.h"

using namespace eng;

namespace {

std::vector<std::string> events;

void Note(const Component* c, const char* what) {
    events.push_back(c->gameObject()->name() + "." + what);
}

struct Button : Component,
                IPointerDownHandler,
                IPointerUpHandler,
                IPointerClickHandler,
                IPointerEnterHandler,
                IPointerExitHandler {
    void OnPointerDown(PointerEventData&) override { Note(this, "Down"); }
    void OnPointerUp(PointerEventData&) override { Note(this, "Up"); }
    void OnPointerClick(PointerEventData&) override { Note(this, "Click"); }
    void OnPointerEnter(PointerEventData&) override { Note(this, "Enter"); }
    void OnPointerExit(PointerEventData&) override { Note(this, "Exit"); }
};

struct ClickOnly : Component, IPointerClickHandler {
    void OnPointerClick(PointerEventData& d) override {
        Note(this, "Click");
        press = d.pointerPress;
    }
    GameObject* press = nullptr;
};

struct Hover : Component, IPointerEnterHandler, IPointerExitHandler {
    void OnPointerEnter(PointerEventData&) override { Note(this, "Enter"); }
    void OnPointerExit(PointerEventData&) override { Note(this, "Exit"); }
};

struct Dragger : Component,
                 IInitializePotentialDragHandler,
                 IBeginDragHandler,
                 IDragHandler,
                 IEndDragHandler,
                 IScrollHandler {
    void OnInitializePotentialDrag(PointerEventData&) override { Note(this, "InitDrag"); }
    void OnBeginDrag(PointerEventData&) override { Note(this, "BeginDrag"); }
    void OnDrag(PointerEventData& d) override {
        Note(this, "Drag");
        deltas.push_back(d.delta);
    }
    void OnEndDrag(PointerEventData&) override { Note(this, "EndDrag"); }
    void OnScroll(PointerEventData& d) override {
        Note(this, "Scroll");
        scroll = d.scrollDelta;
    }
    std::vector<Vec2> deltas;
    float scroll = 0;
};

struct SelfDestroyer : Component, IPointerDownHandler, IPointerUpHandler, IPointerClickHandler {
    void OnPointerDown(PointerEventData&) override {
        Note(this, "Down");
        GameObject::Destroy(gameObject());
    }
    void OnPointerUp(PointerEventData&) override { Note(this, "Up"); }
    void OnPointerClick(PointerEventData&) override { Note(this, "Click"); }
};

// Hits plain world rectangles; later ones lie on top.
class RectCaster : public Raycaster {
public:
    void Raycast(Vec2 p, std::vector<RaycastResult>& out) override {
        for (size_t i = 0; i < rects.size(); ++i) {
            GameObject* g = rects[i].first.get();
            if (g && g->activeInHierarchy() && rects[i].second.Contains(p))
                out.push_back({g, Vec3(p), static_cast<int>(i)});
        }
    }
    int sortOrder() const override { return order; }
    std::vector<std::pair<Handle<GameObject>, Rect>> rects;
    int order = 0;
};

class EventSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        events.clear();
        Time::SetFixedStep(0.1);
        Screen::Set(1080, 1920, 160);
        Input::SetScreenSize(1080, 1920);
        es = std::make_unique<EventSystem>(scene);
        es->AddRaycaster(&caster);
        scene.AddPhaseHook(FramePhase::Input, [this] {
            Input::BeginFrame();
            if (inject) inject();
            inject = nullptr;
        });
    }
    void TearDown() override { es.reset(); }
    GameObject* Make(const char* name, Rect r, GameObject* parent = nullptr) {
        GameObject* g = scene.CreateObject(name, parent);
        caster.rects.emplace_back(g, r);
        return g;
    }
    void Frame(std::function<void()> f = {}) {
        inject = std::move(f);
        scene.Frame();
    }
    void Tap(Vec2 down, Vec2 up) {
        Frame([&] { Input::InjectPointerDown(0, down); });
        Frame([&] { Input::InjectPointerUp(0, up); });
    }
    using Log = std::vector<std::string>;

    // The test's own clock and input, fresh for each test; they outlive the scene.
    TimeState clock;
    InputState input;
    Scene scene;
    RectCaster caster;
    std::unique_ptr<EventSystem> es;
    std::function<void()> inject;
};

TEST_F(EventSystemTest, PressAndReleaseGiveDownUpClickInOrder) {
    Make("btn", {0, 0, 100, 100})->AddComponent<Button>();
    Frame([] { Input::InjectPointerDown(0, {50, 50}); });
    EXPECT_EQ(events, (Log{"btn.Enter", "btn.Down"}));
    EXPECT_TRUE(es->IsPointerOverGameObject());
    Frame([] { Input::InjectPointerUp(0, {50, 50}); });
    EXPECT_EQ(events, (Log{"btn.Enter", "btn.Down", "btn.Up", "btn.Click", "btn.Exit"}));
    Frame();
    EXPECT_FALSE(es->IsPointerOverGameObject());

    events.clear();
    Frame([] {
        Input::InjectPointerDown(0, {50, 50});
        Input::InjectPointerUp(0, {50, 50});
    });
    EXPECT_EQ(events, (Log{"btn.Enter", "btn.Down", "btn.Up", "btn.Click", "btn.Exit"}))
        << "a press released in the same frame is still a tap";
}

TEST_F(EventSystemTest, NoClickWhenReleasedOverAnotherObject) {
    Make("a", {0, 0, 100, 100})->AddComponent<Button>();
    Make("b", {200, 0, 100, 100})->AddComponent<ClickOnly>();
    Tap({50, 50}, {250, 50});
    EXPECT_EQ(events, (Log{"a.Enter", "a.Down", "a.Up", "a.Exit"}));
}

TEST_F(EventSystemTest, EventsGoUpToTheFirstHandlerOfTheirKind) {
    GameObject* top = scene.CreateObject("top");
    top->AddComponent<Button>();
    GameObject* panel = scene.CreateObject("panel", top);
    auto* click = panel->AddComponent<ClickOnly>();
    Make("icon", {0, 0, 100, 100}, panel);  // no handlers of its own
    Tap({10, 10}, {10, 10});
    // Down and Up stop at the first with those handlers (top); with no down handler below it,
    // the press is the click handler found from the hit, which then gets the click.
    EXPECT_EQ(events, (Log{"top.Enter", "top.Down", "top.Up", "top.Exit"}));
    EXPECT_EQ(click->press, nullptr);

    // Without a down handler anywhere the press goes to the click handler.
    GameObject::Destroy(top->GetComponent<Button>());
    events.clear();
    Tap({10, 10}, {10, 10});
    EXPECT_EQ(events, (Log{"panel.Click"}));
    EXPECT_EQ(click->press, panel);
}

struct DragCase {
    float move;
    float dpi;
    bool drags;
};

TEST_F(EventSystemTest, ClickAgainstDragAroundTheThreshold) {
    // A button inside a scroll view: the view takes drags, the button presses and clicks.
    for (DragCase c : {DragCase{5, 160, false}, DragCase{15, 160, true}, DragCase{15, 320, false},
                       DragCase{25, 320, true}}) {
        SCOPED_TRACE("move " + std::to_string(c.move) + " at dpi " + std::to_string(c.dpi));
        scene.Clear();
        caster.rects.clear();
        events.clear();
        Screen::Set(1080, 1920, c.dpi);
        GameObject* view = Make("view", {0, 0, 500, 500});
        auto* drag = view->AddComponent<Dragger>();
        Make("btn", {0, 0, 100, 100}, view)->AddComponent<Button>();

        Frame([] { Input::InjectPointerDown(0, {50, 50}); });
        Frame([&] { Input::InjectPointerMove(0, {50 + c.move / 2, 50}); });
        Frame([&] { Input::InjectPointerMove(0, {50 + c.move, 50}); });
        Frame([&] { Input::InjectPointerUp(0, {50 + c.move, 50}); });
        if (c.drags) {
            EXPECT_EQ(events, (Log{"btn.Enter", "btn.Down", "view.InitDrag", "view.BeginDrag", "btn.Up",
                                   "view.Drag", "view.EndDrag", "btn.Exit"}));
            ASSERT_EQ(drag->deltas.size(), 1u);
            EXPECT_EQ(drag->deltas[0], Vec2(c.move / 2, 0));
        } else {
            EXPECT_EQ(events,
                      (Log{"btn.Enter", "btn.Down", "view.InitDrag", "btn.Up", "btn.Click", "btn.Exit"}));
        }
    }
}

TEST_F(EventSystemTest, EnterAndExitFollowTheTopHitDownToTheCommonParent) {
    GameObject* panel = Make("panel", {0, 0, 300, 100});
    panel->AddComponent<Hover>();
    Make("a", {0, 0, 100, 100}, panel)->AddComponent<Hover>();
    Make("b", {200, 0, 100, 100}, panel)->AddComponent<Hover>();

    Frame([] { Input::InjectPointerDown(0, {50, 50}); });
    EXPECT_EQ(events, (Log{"panel.Enter", "a.Enter"}));
    events.clear();
    Frame([] { Input::InjectPointerMove(0, {150, 50}); });
    EXPECT_EQ(events, (Log{"a.Exit"})) << "the panel under the pointer stays entered";
    events.clear();
    Frame([] { Input::InjectPointerMove(0, {250, 50}); });
    EXPECT_EQ(events, (Log{"b.Enter"}));
    events.clear();
    Frame([] { Input::InjectPointerMove(0, {50, 500}); });
    EXPECT_EQ(events, (Log{"b.Exit", "panel.Exit"}));
    events.clear();
    Frame([] { Input::InjectPointerUp(0, {50, 500}); });
    EXPECT_TRUE(events.empty());
}

TEST_F(EventSystemTest, HandlerThatDestroysItsObjectOnDownGetsNothingMore) {
    GameObject* parent = Make("parent", {0, 0, 500, 500});
    parent->AddComponent<Button>();
    Make("bomb", {0, 0, 100, 100}, parent)->AddComponent<SelfDestroyer>();
    Frame([] { Input::InjectPointerDown(0, {50, 50}); });  // the object is freed at the end of this frame
    Frame([] { Input::InjectPointerMove(0, {60, 50}); });
    Frame([] { Input::InjectPointerUp(0, {60, 50}); });
    EXPECT_EQ(events, (Log{"parent.Enter", "bomb.Down", "parent.Exit"}))
        << "the press stays with the destroyed object: nothing goes to the parent, which stays entered";
}

TEST_F(EventSystemTest, RaycastersSortByOrderThenDepth) {
    RectCaster popup;
    popup.order = 1;
    GameObject* low = scene.CreateObject("low");
    popup.rects.emplace_back(low, Rect{0, 0, 10, 10});
    GameObject* under = Make("under", {0, 0, 10, 10});
    GameObject* over = Make("over", {0, 0, 10, 10});
    es->AddRaycaster(&popup);
    es->AddRaycaster(&popup);  // once only
    std::vector<RaycastResult> hits;
    es->RaycastAll({5, 5}, hits);
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].gameObject, low) << "the higher sort order wins whatever the depth";
    EXPECT_EQ(hits[1].gameObject, over);
    EXPECT_EQ(hits[2].gameObject, under);
    es->RemoveRaycaster(&popup);
    es->RaycastAll({5, 5}, hits);
    EXPECT_EQ(hits.size(), 2u);
}

TEST_F(EventSystemTest, InjectedScrollGoesToTheScrollHandlerAbove) {
    GameObject* view = Make("view", {0, 0, 500, 500});
    auto* d = view->AddComponent<Dragger>();
    Make("item", {0, 0, 100, 100}, view);
    Frame([] { Input::InjectScroll({50, 50}, -2); });
    EXPECT_EQ(events, (Log{"view.Scroll"}));
    EXPECT_EQ(d->scroll, -2);
}

TEST_F(EventSystemTest, DisablingLetsGoOfAHeldPressWithoutAClick) {
    Make("btn", {0, 0, 100, 100})->AddComponent<Button>();
    Frame([] { Input::InjectPointerDown(0, {50, 50}); });
    es->SetEnabled(false);
    Frame([] { Input::InjectPointerUp(0, {50, 50}); });
    EXPECT_EQ(events, (Log{"btn.Enter", "btn.Down", "btn.Up", "btn.Exit"}));
    es->SetEnabled(true);
    events.clear();
    Frame();
    EXPECT_TRUE(events.empty());
}

TEST_F(EventSystemTest, DestroyedSystemLeavesTheFrame) {
    Make("btn", {0, 0, 100, 100})->AddComponent<Button>();
    es.reset();
    EXPECT_EQ(EventSystem::Current(), nullptr);
    Tap({50, 50}, {50, 50});
    EXPECT_TRUE(events.empty());
}

}  // namespace
