#include <SDL.h>
#include <gtest/gtest.h>

#include "IntFixture.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"

namespace eng::test {
namespace {

class IntInputFieldTest : public IntUiTest {
protected:
    void SetUp() override {
        IntUiTest::SetUp();
        GameObject* go = Make("Input", canvas, {100, 100, 400, 60});
        go->AddComponent<Image>();
        label = Make("Text", go, {10, 0, 380, 60})->AddComponent<Text>();
        label->alignment = TextAnchor::MiddleLeft;
        placeholder = Make("Placeholder", go, {10, 0, 380, 60})->AddComponent<Text>();
        field = go->AddComponent<InputField>();
        field->textComponent = label;
        field->placeholder = placeholder;
        field->onValueChanged.AddListener([this](std::string s) { values.push_back(std::move(s)); });
        field->onEndEdit.AddListener([this](std::string s) { ended.push_back(std::move(s)); });
        scene.Frame();
    }
    void Focus() { Send(field->gameObject(), PointerEventKind::Click); }

    InputField* field = nullptr;
    Text* label = nullptr;
    Text* placeholder = nullptr;
    std::vector<std::string> values, ended;
};

TEST_F(IntInputFieldTest, TypesOnlyWhileFocusedAndReturnEndsEditing) {
    Type("ignored");
    EXPECT_EQ(field->text(), "");
    EXPECT_EQ(InputField::Focused(), nullptr);

    Focus();
    EXPECT_EQ(InputField::Focused(), field);
    ASSERT_NE(field->caret(), nullptr);
    EXPECT_TRUE(field->caretVisible());
    EXPECT_FALSE(field->caret()->raycastTarget);

    Type("h\xC3\xA9");
    Type("llo");
    EXPECT_EQ(field->text(), "h\xC3\xA9llo");
    EXPECT_EQ(label->text(), "h\xC3\xA9llo");
    EXPECT_FALSE(placeholder->enabled());
    EXPECT_EQ(values, (std::vector<std::string>{"h\xC3\xA9", "h\xC3\xA9llo"}));

    Press(Key::Return);
    EXPECT_EQ(InputField::Focused(), nullptr);
    EXPECT_EQ(ended, (std::vector<std::string>{"h\xC3\xA9llo"}));
    EXPECT_FALSE(field->caretVisible());
    Type("x");
    EXPECT_EQ(field->text(), "h\xC3\xA9llo");
}

TEST_F(IntInputFieldTest, BackspaceRemovesWholeCharacters) {
    field->SetTextWithoutNotify("a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80");  // a é € 😀
    Focus();
    const char* after[] = {"a\xC3\xA9\xE2\x82\xAC", "a\xC3\xA9", "a", "", ""};
    for (const char* want : after) {
        Press(Key::Backspace);
        EXPECT_EQ(field->text(), want);
    }
    EXPECT_TRUE(placeholder->enabled());
    EXPECT_EQ(values.size(), 4u);  // no change, no call, once empty
}

TEST_F(IntInputFieldTest, ContentTypesAndLimitFilterTypedAndSetText) {
    const struct {
        InputField::ContentType type;
        int limit;
        const char* typed;
        const char* want;
    } cases[] = {
        {InputField::ContentType::Standard, 3, "abcdef", "abc"},
        {InputField::ContentType::Standard, 3, "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9",
         "\xC3\xA9\xC3\xA9\xC3\xA9"},
        {InputField::ContentType::Standard, 0,
         "a\tb\nc\x7F"
         "d",
         "abcd"},
        {InputField::ContentType::Standard, 0,
         "a\xFF"
         "b\xC3",
         "ab"},  // malformed bytes dropped
        {InputField::ContentType::IntegerNumber, 0, "-12a-3", "-123"},
        {InputField::ContentType::IntegerNumber, 0, "4-5", "45"},
        {InputField::ContentType::IntegerNumber, 2, "1234", "12"},
        {InputField::ContentType::Alphanumeric, 0, "a_b-9\xC3\xBCZ", "ab9Z"},
    };
    for (auto& c : cases) {
        field->contentType = c.type;
        field->characterLimit = c.limit;
        field->SetTextWithoutNotify("");
        Focus();
        Type(c.typed);
        EXPECT_EQ(field->text(), c.want) << c.typed;
        field->DeactivateInputField();
        field->SetText(c.typed);
        EXPECT_EQ(field->text(), c.want) << "SetText " << c.typed;
    }
}

TEST_F(IntInputFieldTest, CaretBlinksWhileFocusedAndAPressElsewhereEndsEditing) {
    field->caretBlinkRate = 1;  // on for half a second, off for half
    Focus();
    std::vector<bool> seen;
    for (int i = 0; i < 90; ++i) {
        scene.Frame();
        if (i % 15 == 7) seen.push_back(field->caretVisible());
    }
    EXPECT_EQ(seen, (std::vector<bool>{true, true, false, false, true, true}));

    // Typing shows the caret at once, after the text.
    Type("abc");
    EXPECT_TRUE(field->caretVisible());
    float caretX = field->caret()->transform().WorldRect().center().x;
    EXPECT_NEAR(caretX, 110 + label->preferredWidth(), 0.5f);
    EXPECT_GT(label->preferredWidth(), 0.f);

    Input::BeginFrame();
    Input::InjectPointerDown(0, {200, 130});  // on the field: still editing
    scene.RunUpdates();
    EXPECT_EQ(InputField::Focused(), field);
    Input::InjectPointerUp(0, {200, 130});
    scene.Frame();
    Input::BeginFrame();
    Input::InjectPointerDown(0, {800, 800});
    scene.RunUpdates();
    EXPECT_EQ(InputField::Focused(), nullptr);
    EXPECT_EQ(ended, (std::vector<std::string>{"abc"}));
}

TEST_F(IntInputFieldTest, OneFieldFocusedAtATime) {
    GameObject* copy = GameObject::Instantiate(field->gameObject(), canvas);
    auto* other = copy->GetComponent<InputField>();
    ASSERT_NE(other, nullptr);
    EXPECT_NE(other->textComponent.get(), field->textComponent.get());
    Focus();
    Send(copy, PointerEventKind::Click);
    EXPECT_EQ(InputField::Focused(), other);
    EXPECT_EQ(ended.size(), 1u);
    Type("z");
    EXPECT_EQ(other->text(), "z");
    EXPECT_EQ(field->text(), "");
    GameObject::Destroy(copy);
    EXPECT_EQ(InputField::Focused(), nullptr);
}

// In a box that wraps, the caret follows the text onto its last line and ends there.
TEST_F(IntInputFieldTest, CaretSitsAtTheEndOfAWrappedTextsLastLine) {
    field->gameObject()->transform().SetSize({400, 300});
    label->transform().SetSize({380, 300});
    label->wrap = true;
    label->alignment = TextAnchor::UpperLeft;
    Focus();
    Type("one");
    const Rect first = field->caret()->transform().WorldRect();
    Type(" two three four five six seven eight");
    ASSERT_GE(label->Fit().lines, 2);
    const Rect wrapped = field->caret()->transform().WorldRect();
    const float lineHeight = label->Fit().extent.y / static_cast<float>(label->Fit().lines);
    EXPECT_NEAR(first.center().y - wrapped.center().y,
                lineHeight * static_cast<float>(label->Fit().lines - 1), 1.f);
    const Rect box = label->transform().WorldRect();
    EXPECT_NEAR(wrapped.center().x, box.x + label->Fit().lastLineWidth, 0.5f);
    EXPECT_LT(wrapped.center().x, box.max().x - 10) << "not pinned to the right edge";
}

// Pasting reads the system clipboard through SDL: CJK and accented text arrive whole, and line
// breaks and tabs become spaces in the one-line field.
TEST_F(IntInputFieldTest, PasteAppendsTheClipboardOnOneLine) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "no video driver: " << SDL_GetError();
    ASSERT_EQ(SDL_SetClipboardText("Tr\xC3\xA8s bien\r\n\xE5\xBE\x88\xE5\xA5\xBD\t!"), 0) << SDL_GetError();
    Press(Key::Paste);
    EXPECT_EQ(field->text(), "") << "not focused: nothing pasted";

    Focus();
    Type("\xC3\xBC ");
    Press(Key::Paste);
    EXPECT_EQ(field->text(), "\xC3\xBC Tr\xC3\xA8s bien \xE5\xBE\x88\xE5\xA5\xBD !");
    EXPECT_EQ(values.size(), 2u);

    field->characterLimit = 5;
    field->SetText("");
    Press(Key::Paste);
    EXPECT_EQ(field->text(), "Tr\xC3\xA8s ") << "the limit holds for pasted text";
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace
}  // namespace eng::test
