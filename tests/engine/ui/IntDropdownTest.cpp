#include <gtest/gtest.h>

#include "IntFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace eng::test {
namespace {

// Dropdown (caption Label) with Template > Content > Item (Toggle) > Item Label, as prefabs build it.
class IntDropdownTest : public IntUiTest {
protected:
    void SetUp() override {
        IntUiTest::SetUp();
        GameObject* go = Make("Dropdown", canvas, {100, 600, 300, 60});
        go->AddComponent<Image>();
        caption = Make("Label", go, {0, 0, 300, 60})->AddComponent<Text>();
        tpl = Make("Template", go, {0, -400, 300, 400});
        tpl->AddComponent<Image>();
        GameObject* content = scene.CreateObject("Content", tpl);
        content->transform().Set({0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 60});
        GameObject* item = scene.CreateObject("Item", content);
        item->transform().Set({0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 50});
        item->AddComponent<Image>();
        item->AddComponent<Toggle>();
        itemLabel = Make("Item Label", item, {0, 0, 300, 50})->AddComponent<Text>();

        dd = go->AddComponent<Dropdown>();
        dd->listTemplate = tpl;
        dd->captionText = caption;
        dd->itemText = itemLabel;
        dd->AddOptions(std::vector<std::string>{"A", "B", "C"});
        dd->onValueChanged.AddListener([this](int v) { changes.push_back(v); });
        tpl->SetActive(false);
    }
    GameObject* Row(int i) const {
        GameObject* content = dd->list() ? dd->list()->Find("Content") : nullptr;
        return content ? content->Find("Item " + std::to_string(i) + ": " +
                                       dd->options()[static_cast<size_t>(i)].text)
                       : nullptr;
    }
    Dropdown* dd = nullptr;
    GameObject* tpl = nullptr;
    Text* caption = nullptr;
    Text* itemLabel = nullptr;
    std::vector<int> changes;
};

TEST_F(IntDropdownTest, OpensAListOfEveryOptionAboveEverything) {
    GameObject* later = Make("DrawnLater", canvas, {0, 0, 1000, 1000});
    EXPECT_EQ(caption->text(), "A");
    Send(dd->gameObject(), PointerEventKind::Click);
    ASSERT_TRUE(dd->IsExpanded());
    GameObject* list = dd->list();
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->activeInHierarchy());
    EXPECT_FALSE(tpl->activeSelf());
    // Last in the root canvas, the blocker just below it and stretched over the screen.
    EXPECT_EQ(list->parent(), canvas);
    EXPECT_EQ(list->GetSiblingIndex(), canvas->childCount() - 1);
    EXPECT_EQ(dd->blocker()->GetSiblingIndex(), canvas->childCount() - 2);
    EXPECT_GT(list->GetSiblingIndex(), later->GetSiblingIndex());
    EXPECT_EQ(dd->blocker()->transform().WorldRect(), (Rect{0, 0, 1000, 1000}));

    // Where the template was, rows stacked downwards, the list shrunk to three rows plus padding.
    Rect lr = list->transform().WorldRect();
    EXPECT_FLOAT_EQ(lr.max().y, 600);
    EXPECT_FLOAT_EQ(lr.height, 160);
    for (int i = 0; i < 3; ++i) {
        GameObject* row = Row(i);
        ASSERT_NE(row, nullptr) << i;
        EXPECT_TRUE(row->activeInHierarchy());
        EXPECT_EQ(row->GetComponentInChildren<Text>()->text(), dd->options()[static_cast<size_t>(i)].text);
        EXPECT_EQ(row->GetComponent<Toggle>()->isOn(), i == 0);
        EXPECT_FLOAT_EQ(row->transform().WorldRect().max().y, 595 - 50.f * static_cast<float>(i)) << i;
    }
    EXPECT_FALSE(list->Find("Content/Item")->activeSelf());
}

TEST_F(IntDropdownTest, PickingARowSetsTheValueAndCloses) {
    dd->Show();
    Send(Row(2), PointerEventKind::Click);
    EXPECT_EQ(dd->value(), 2);
    EXPECT_EQ(changes, (std::vector<int>{2}));
    EXPECT_EQ(caption->text(), "C");
    EXPECT_FALSE(dd->IsExpanded());
    scene.Frame();
    EXPECT_EQ(canvas->childCount(), 1);

    // Picking the current row again closes without a change; the template is reusable.
    dd->Show();
    ASSERT_TRUE(dd->IsExpanded());
    EXPECT_TRUE(Row(2)->GetComponent<Toggle>()->isOn());
    Send(Row(2), PointerEventKind::Click);
    EXPECT_EQ(changes.size(), 1u);
    EXPECT_FALSE(dd->IsExpanded());
}

TEST_F(IntDropdownTest, TheBlockerClosesWithoutAChange) {
    dd->Show();
    GameObject* blocker = dd->blocker();
    ASSERT_NE(blocker, nullptr);
    Send(blocker, PointerEventKind::Click);
    EXPECT_FALSE(dd->IsExpanded());
    EXPECT_TRUE(blocker->IsDestroyed());
    EXPECT_TRUE(changes.empty());
}

TEST_F(IntDropdownTest, ValueIsClampedAndWithoutNotifyIsQuiet) {
    dd->SetValueWithoutNotify(1);
    EXPECT_EQ(caption->text(), "B");
    EXPECT_TRUE(changes.empty());

    const struct { int set, expect; } cases[] = {{10, 2}, {-3, 0}, {1, 1}, {1, 1}};
    for (auto c : cases) {
        dd->SetValue(c.set);
        EXPECT_EQ(dd->value(), c.expect) << c.set;
    }
    EXPECT_EQ(changes, (std::vector<int>{2, 0, 1}));

    dd->ClearOptions();
    EXPECT_EQ(dd->value(), 0);
    EXPECT_EQ(caption->text(), "");
    dd->SetValue(4);
    EXPECT_EQ(dd->value(), 0);
}

TEST_F(IntDropdownTest, ClosesWhenDisabledAndRefusesWithoutATemplate) {
    dd->Show();
    GameObject* list = dd->list();
    dd->gameObject()->SetActive(false);
    EXPECT_TRUE(list->IsDestroyed());
    dd->gameObject()->SetActive(true);

    dd->SetInteractable(false);
    Send(dd->gameObject(), PointerEventKind::Click);
    EXPECT_FALSE(dd->IsExpanded());
    dd->SetInteractable(true);

    dd->listTemplate = nullptr;
    dd->Show();
    EXPECT_FALSE(dd->IsExpanded());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("no template"), std::string::npos);
}

TEST_F(IntDropdownTest, RowsWithoutAToggleGetAButton) {
    GameObject* item = tpl->Find("Content/Item");
    GameObject::Destroy(item->GetComponent<Toggle>());
    dd->Show();
    ASSERT_NE(Row(1), nullptr);
    ASSERT_NE(Row(1)->GetComponent<Button>(), nullptr);
    Send(Row(1), PointerEventKind::Click);
    EXPECT_EQ(dd->value(), 1);
    EXPECT_FALSE(dd->IsExpanded());
}

}  // namespace
}  // namespace eng::test
