#include <gtest/gtest.h>

#include "IntFixture.h"
#include "engine/resources/Prefab.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"

namespace eng::test {
namespace {

constexpr const char* kWidgets = R"({
  "name": "Widgets", "size": [1000, 1000],
  "children": [
    {"name": "btn", "components": [
      {"type": "Image"}, {"type": "Image"},
      {"type": "Button", "interactable": false, "targetGraphic": "btn/Icon", "transition": "None",
       "pressedColor": "#ff000080"}],
     "children": [{"name": "Icon", "components": [{"type": "Image"}]}]},
    {"name": "langs", "components": [
      {"type": "Dropdown", "options": [{"text": "English"}, {"text": "Deutsch"}], "value": 1,
       "captionText": "langs/Label", "template": "langs/Template", "itemText": "langs/Template/Item/Text"}],
     "children": [
      {"name": "Label", "components": [{"type": "Text"}]},
      {"name": "Template", "children": [{"name": "Item", "components": [{"type": "Toggle"}],
        "children": [{"name": "Text", "components": [{"type": "Text"}]}]}]}]},
    {"name": "sizes", "components": [{"type": "Dropdown", "options": ["S", "M", "L"], "value": 7}]},
    {"name": "scroll", "components": [
      {"type": "ScrollRect", "content": "scroll/Content", "horizontal": false, "movementType": "Clamped",
       "decelerationRate": 0.5, "scrollSensitivity": 20}],
     "children": [{"name": "Content", "size": [100, 400]}]},
    {"name": "code", "components": [
      {"type": "InputField", "textComponent": "code/Text", "contentType": "IntegerNumber",
       "characterLimit": 4, "text": "12x345"}],
     "children": [{"name": "Text", "components": [{"type": "Text"}]}]},
    {"name": "tabs", "components": [{"type": "ToggleGroup", "allowSwitchOff": true}],
     "children": [{"name": "a", "components": [{"type": "Toggle", "group": "tabs", "isOn": true}]}]}
  ]
})";

class IntPrefabTest : public IntUiTest {
protected:
    GameObject* Build(const char* text) {
        auto prefab = Prefab::Parse("Prefabs/Test/Widgets", text);
        return prefab ? prefab->Instantiate(scene, canvas) : nullptr;
    }
};

TEST_F(IntPrefabTest, WidgetsReadTheirFieldsAndClonesPointIntoTheClone) {
    GameObject* root = Build(kWidgets);
    ASSERT_NE(root, nullptr);
    scene.Frame();

    auto* button = root->Find("btn")->GetComponent<Button>();
    EXPECT_FALSE(button->interactable());
    EXPECT_EQ(button->targetGraphic(), root->Find("btn/Icon")->GetComponent<Image>());
    EXPECT_EQ(button->transition, Selectable::Transition::None);
    EXPECT_EQ(button->colors.pressedColor, (Color{1, 0, 0, 128 / 255.f}));

    auto* langs = root->Find("langs")->GetComponent<Dropdown>();
    ASSERT_EQ(langs->options().size(), 2u);
    EXPECT_EQ(langs->options()[1].text, "Deutsch");
    EXPECT_EQ(langs->value(), 1);
    EXPECT_EQ(root->Find("langs/Label")->GetComponent<Text>()->text(), "Deutsch");
    EXPECT_FALSE(root->Find("langs/Template")->activeSelf());

    auto* sizes = root->Find("sizes")->GetComponent<Dropdown>();
    EXPECT_EQ(sizes->options().size(), 3u);
    EXPECT_EQ(sizes->value(), 2);  // clamped, and reported
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("value 7"), std::string::npos);

    auto* scroll = root->Find("scroll")->GetComponent<ScrollRect>();
    EXPECT_EQ(scroll->content.get(), root->Find("scroll/Content"));
    EXPECT_FALSE(scroll->horizontal);
    EXPECT_EQ(scroll->movementType, ScrollRect::MovementType::Clamped);
    EXPECT_FLOAT_EQ(scroll->scrollSensitivity, 20);

    auto* code = root->Find("code")->GetComponent<InputField>();
    EXPECT_EQ(code->text(), "1234");
    EXPECT_EQ(root->Find("code/Text")->GetComponent<Text>()->text(), "1234");

    auto* tab = root->Find("tabs/a")->GetComponent<Toggle>();
    EXPECT_EQ(tab->group(), root->Find("tabs")->GetComponent<ToggleGroup>());
    EXPECT_TRUE(tab->isOn());

    GameObject* copy = GameObject::Instantiate(root, canvas);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Find("scroll")->GetComponent<ScrollRect>()->content.get(), copy->Find("scroll/Content"));
    auto* copyLangs = copy->Find("langs")->GetComponent<Dropdown>();
    EXPECT_EQ(copyLangs->listTemplate.get(), copy->Find("langs/Template"));
    EXPECT_EQ(copyLangs->value(), 1);
    EXPECT_EQ(copy->Find("tabs/a")->GetComponent<Toggle>()->group(),
              copy->Find("tabs")->GetComponent<ToggleGroup>());
    EXPECT_EQ(copy->Find("code")->GetComponent<InputField>()->textComponent.get(),
              copy->Find("code/Text")->GetComponent<Text>());

    copyLangs->Show();
    ASSERT_TRUE(copyLangs->IsExpanded());
    EXPECT_FALSE(langs->IsExpanded());
    EXPECT_EQ(errors.size(), 1u);
}

TEST_F(IntPrefabTest, UnknownNamesAreReportedAndDefaultsKept) {
    GameObject* root = Build(R"({"components": [
        {"type": "ScrollRect", "movementType": "Bouncy"},
        {"type": "InputField", "contentType": "Email", "characterLimit": -2},
        {"type": "Button", "transition": "Sprite"}]})");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->GetComponent<ScrollRect>()->movementType, ScrollRect::MovementType::Elastic);
    EXPECT_EQ(root->GetComponent<InputField>()->contentType, InputField::ContentType::Standard);
    EXPECT_EQ(root->GetComponent<InputField>()->characterLimit, 0);
    EXPECT_EQ(root->GetComponent<Button>()->transition, Selectable::Transition::ColorTint);
    EXPECT_EQ(errors.size(), 4u);
}

}  // namespace
}  // namespace eng::test
