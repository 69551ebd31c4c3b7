#include <gtest/gtest.h>

#include "IntFixture.h"
#include "engine/resources/Prefab.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIEvent.h"

namespace eng::test {
namespace {

TEST(IntUIEvent, ListenersMayRemoveThemselvesAndCopiesStartEmpty) {
    UIEvent<int> ev;
    std::vector<int> got;
    int self = 0;
    self = ev.AddListener([&](int v) {
        got.push_back(v);
        ev.RemoveListener(self);
    });
    ev.AddListener([&](int v) { got.push_back(v * 10); });
    EXPECT_EQ(ev.AddListener(nullptr), 0);
    ev.Invoke(1);
    ev.Invoke(2);
    EXPECT_EQ(got, (std::vector<int>{1, 10, 20}));

    UIEvent<int> copy(ev);
    EXPECT_EQ(copy.listenerCount(), 0);
    ev.RemoveAllListeners();
    ev.Invoke(3);
    EXPECT_EQ(got.size(), 3u);
}

class IntButtonTest : public IntUiTest {
protected:
    void SetUp() override {
        IntUiTest::SetUp();
        panel = Make("Panel", canvas, {0, 0, 500, 500});
        go = Make("Button", panel, {10, 10, 100, 50});
        image = go->AddComponent<Image>();
        button = go->AddComponent<Button>();
        button->onClick.AddListener([this] { ++clicks; });
    }
    int Click() {
        int before = clicks;
        Send(go, PointerEventKind::Click);
        return clicks - before;
    }
    GameObject* panel = nullptr;
    GameObject* go = nullptr;
    Image* image = nullptr;
    Button* button = nullptr;
    int clicks = 0;
};

TEST_F(IntButtonTest, ClicksOnlyWhenInteractableActiveAndAllowedByGroups) {
    EXPECT_EQ(Click(), 1);
    button->SetInteractable(false);
    EXPECT_EQ(Click(), 0);
    button->Press();
    EXPECT_EQ(clicks, 1);
    button->SetInteractable(true);

    auto* group = panel->AddComponent<CanvasGroup>();
    group->interactable = false;
    EXPECT_FALSE(button->IsInteractable());
    EXPECT_EQ(Click(), 0);
    group->interactable = true;
    EXPECT_EQ(Click(), 1);

    button->SetEnabled(false);
    button->Press();
    button->SetEnabled(true);
    go->SetActive(false);
    button->Press();
    EXPECT_EQ(clicks, 2);
}

TEST_F(IntButtonTest, ColourTintFollowsPointerStatesOverTheBaseColour) {
    const Color base{0.5f, 1, 1, 1};
    image->color = base;
    button->colors.normalColor = Color::White();
    button->colors.highlightedColor = {1, 0, 0, 1};
    button->colors.pressedColor = {0, 1, 0, 1};
    button->colors.disabledColor = {0, 0, 1, 0.5f};
    button->RefreshState();

    struct Step {
        const char* what;
        PointerEventKind kind;
        Selectable::State state;
        Color color;
    };
    const Step steps[] = {
        {"enter", PointerEventKind::Enter, Selectable::State::Highlighted, {0.5f, 0, 0, 1}},
        {"down", PointerEventKind::Down, Selectable::State::Pressed, {0, 1, 0, 1}},
        {"exit while held", PointerEventKind::Exit, Selectable::State::Normal, base},
        {"enter while held", PointerEventKind::Enter, Selectable::State::Pressed, {0, 1, 0, 1}},
        {"up", PointerEventKind::Up, Selectable::State::Highlighted, {0.5f, 0, 0, 1}},
        {"exit", PointerEventKind::Exit, Selectable::State::Normal, base},
    };
    for (const Step& s : steps) {
        Send(go, s.kind);
        EXPECT_EQ(button->currentState(), s.state) << s.what;
        EXPECT_EQ(image->color, s.color) << s.what;
    }

    // A group above turning interaction off shows the disabled tint on the next frame.
    auto* group = panel->AddComponent<CanvasGroup>();
    group->interactable = false;
    scene.Frame();
    EXPECT_EQ(button->currentState(), Selectable::State::Disabled);
    EXPECT_EQ(image->color, (Color{0, 0, 1, 0.5f}));
    group->interactable = true;
    scene.Frame();
    EXPECT_EQ(image->color, base);

    // Code that sets the graphic's colour sets the base the tint multiplies.
    Send(go, PointerEventKind::Enter);
    image->color = {0.25f, 1, 1, 1};
    scene.Frame();
    EXPECT_EQ(image->color, (Color{0.25f, 0, 0, 1}));
    EXPECT_EQ(button->baseColor(), (Color{0.25f, 1, 1, 1}));

    // Disabling the widget gives the graphic its own colour back.
    button->SetEnabled(false);
    EXPECT_EQ(image->color, (Color{0.25f, 1, 1, 1}));
}

TEST_F(IntButtonTest, TransitionNoneLeavesTheColourAlone) {
    button->transition = Selectable::Transition::None;
    image->color = {0.3f, 0.3f, 0.3f, 1};
    Send(go, PointerEventKind::Enter);
    Send(go, PointerEventKind::Down);
    EXPECT_EQ(image->color, (Color{0.3f, 0.3f, 0.3f, 1}));
}

TEST_F(IntButtonTest, ACloneClicksOnItsOwnListenersAndTintsItsOwnGraphic) {
    GameObject* copy = GameObject::Instantiate(go, panel);
    auto* cb = copy->GetComponent<Button>();
    ASSERT_NE(cb, nullptr);
    EXPECT_EQ(cb->targetGraphic(), copy->GetComponent<Image>());
    EXPECT_EQ(cb->onClick.listenerCount(), 0);
    int copyClicks = 0;
    cb->onClick.AddListener([&] { ++copyClicks; });
    Send(copy, PointerEventKind::Click);
    EXPECT_EQ(copyClicks, 1);
    EXPECT_EQ(clicks, 0);
}

TEST_F(IntButtonTest, SpriteSwapShowsEachStatesSpriteAndKeepsTheOwnOneWhereEmpty) {
    auto make = [](const char* name) {
        auto s = std::make_shared<Sprite>();
        s->name = name;
        return s;
    };
    const SpritePtr normal = make("normal"), pressed = make("pressed"), disabled = make("disabled");
    image->sprite = normal;
    image->color = {0.5f, 0.5f, 0.5f, 1};
    button->transition = Selectable::Transition::SpriteSwap;
    button->spriteState.pressedSprite = pressed;
    button->spriteState.disabledSprite = disabled;
    button->RefreshState();

    struct Step {
        const char* what;
        PointerEventKind kind;
        SpritePtr sprite;
    };
    const Step steps[] = {
        {"enter (no highlighted sprite)", PointerEventKind::Enter, normal},
        {"down", PointerEventKind::Down, pressed},
        {"exit while held", PointerEventKind::Exit, normal},
        {"enter while held", PointerEventKind::Enter, pressed},
        {"up", PointerEventKind::Up, normal},
    };
    for (const Step& s : steps) {
        Send(go, s.kind);
        EXPECT_EQ(image->sprite, s.sprite) << s.what;
    }
    EXPECT_EQ(image->color, (Color{0.5f, 0.5f, 0.5f, 1}));  // no tint with a swap

    button->SetInteractable(false);
    EXPECT_EQ(image->sprite, disabled);
    EXPECT_EQ(button->baseSprite(), normal);

    // Code that sets the image's sprite sets the own sprite; the disabled look stays on top.
    const SpritePtr other = make("other");
    image->sprite = other;
    scene.Frame();
    EXPECT_EQ(image->sprite, disabled);
    EXPECT_EQ(button->baseSprite(), other);
    button->SetInteractable(true);
    EXPECT_EQ(image->sprite, other);

    // A clone made while disabled keeps the original's own sprite, not the disabled look.
    button->SetInteractable(false);
    GameObject* copy = GameObject::Instantiate(go, panel);
    auto* cb = copy->GetComponent<Button>();
    auto* ci = copy->GetComponent<Image>();
    EXPECT_EQ(cb->baseSprite(), other);
    cb->SetInteractable(true);
    EXPECT_EQ(ci->sprite, other);
    cb->SetInteractable(false);
    EXPECT_EQ(ci->sprite, disabled);

    // Disabling the widget gives the image its own sprite back.
    button->SetEnabled(false);
    EXPECT_EQ(image->sprite, other);
}

TEST_F(IntButtonTest, SpriteSwapIsReadFromPrefabsAndAMissingSpriteIsReported) {
    auto prefab = Prefab::Parse("Prefabs/Test/Swap", R"({"components": [{"type": "Image"},
        {"type": "Button", "transition": "SpriteSwap", "disabledSprite": "Atlas/NoSuchAtlas/x"}]})");
    ASSERT_NE(prefab, nullptr);
    GameObject* root = prefab->Instantiate(scene, canvas);
    ASSERT_NE(root, nullptr);
    auto* b = root->GetComponent<Button>();
    EXPECT_EQ(b->transition, Selectable::Transition::SpriteSwap);
    EXPECT_EQ(b->spriteState.disabledSprite, nullptr);
    bool named = false;
    for (const auto& e : errors)
        named |= e.find("disabledSprite 'Atlas/NoSuchAtlas/x' not found") != std::string::npos;
    EXPECT_TRUE(named);
    // With no sprite for the state the image keeps its own.
    b->SetInteractable(false);
    EXPECT_EQ(root->GetComponent<Image>()->sprite, nullptr);
}

}  // namespace
}  // namespace eng::test
