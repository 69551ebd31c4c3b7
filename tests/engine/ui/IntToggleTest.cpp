#include <gtest/gtest.h>

#include "IntFixture.h"
#include "engine/ui/Image.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"

namespace eng::test {
namespace {

class IntToggleTest : public IntUiTest {
protected:
    void SetUp() override {
        IntUiTest::SetUp();
        groupObj = Make("Group", canvas, {0, 0, 400, 100});
        group = groupObj->AddComponent<ToggleGroup>();
        for (int i = 0; i < 3; ++i) {
            GameObject* g = Make("T" + std::to_string(i), groupObj, {i * 110.f, 0, 100, 100});
            g->AddComponent<Image>();
            auto* t = g->AddComponent<Toggle>();
            auto* check = Make("Check", g, {10, 10, 80, 80})->AddComponent<Image>();
            t->graphic = check;
            t->SetIsOnWithoutNotify(i == 0);
            t->SetGroup(group);
            t->onValueChanged.AddListener(
                [this, i](bool on) { log.push_back(std::to_string(i) + (on ? "+" : "-")); });
            toggles.push_back(t);
        }
    }
    void Click(int i) { Send(toggles[static_cast<size_t>(i)]->gameObject(), PointerEventKind::Click); }
    std::vector<bool> States() const {
        std::vector<bool> s;
        for (auto* t : toggles) s.push_back(t->isOn());
        return s;
    }
    GameObject* groupObj = nullptr;
    ToggleGroup* group = nullptr;
    std::vector<Toggle*> toggles;
    std::vector<std::string> log;
};

TEST_F(IntToggleTest, GroupKeepsExactlyOneOnAndShowsOnlyItsCheckMark) {
    Click(1);
    EXPECT_EQ(States(), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(log, (std::vector<std::string>{"0-", "1+"}));
    EXPECT_EQ(toggles[0]->graphic->color.a, 0.f);
    EXPECT_EQ(toggles[1]->graphic->color.a, 1.f);

    // The last one on cannot be switched off without allowSwitchOff.
    log.clear();
    Click(1);
    EXPECT_EQ(States(), (std::vector<bool>{false, true, false}));
    EXPECT_TRUE(log.empty());

    group->allowSwitchOff = true;
    Click(1);
    EXPECT_EQ(States(), (std::vector<bool>{false, false, false}));
    EXPECT_EQ(log, (std::vector<std::string>{"1-"}));
}

TEST_F(IntToggleTest, WithoutNotifyStillKeepsTheGroupExclusiveButCallsNoOne) {
    toggles[2]->SetIsOnWithoutNotify(true);
    EXPECT_EQ(States(), (std::vector<bool>{false, false, true}));
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(toggles[0]->graphic->color.a, 0.f);

    toggles[0]->SetIsOn(true);
    EXPECT_EQ(log, (std::vector<std::string>{"2-", "0+"}));
}

TEST_F(IntToggleTest, UngroupedClickFlipsAndNonInteractableIgnoresClicks) {
    for (auto* t : toggles) t->SetGroup(nullptr);
    Click(2);
    Click(1);
    EXPECT_EQ(States(), (std::vector<bool>{true, true, true}));
    Click(2);
    EXPECT_FALSE(toggles[2]->isOn());
    toggles[1]->SetInteractable(false);
    Click(1);
    EXPECT_TRUE(toggles[1]->isOn());
}

TEST_F(IntToggleTest, GroupStartTurnsTheFirstOnWhenNoneIs) {
    group->allowSwitchOff = true;
    toggles[0]->SetIsOnWithoutNotify(false);
    group->allowSwitchOff = false;
    ASSERT_EQ(States(), (std::vector<bool>{false, false, false}));
    scene.Frame();  // the group's Start
    EXPECT_EQ(States(), (std::vector<bool>{true, false, false}));
}

TEST_F(IntToggleTest, DisabledTogglesLeaveTheGroup) {
    toggles[0]->gameObject()->SetActive(false);
    EXPECT_EQ(group->toggles().size(), 2u);
    toggles[1]->SetIsOn(true);
    toggles[0]->gameObject()->SetActive(true);
    EXPECT_EQ(group->toggles().size(), 3u);
    // Coming back on, it takes the group over as the newest one on.
    EXPECT_EQ(States(), (std::vector<bool>{true, false, false}));
}

}  // namespace
}  // namespace eng::test
