#include "engine/ui/InputField.h"

#include <cmath>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace eng {

namespace {

Handle<InputField>& FocusHandle() {
    static Handle<InputField> focused;
    return focused;
}

// Length of the well-formed UTF-8 sequence at s[i] and its code point; 0 when it is malformed.
size_t DecodeUtf8(std::string_view s, size_t i, char32_t& cp) {
    auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char c = b(i);
    size_t n;
    if (c < 0x80) {
        cp = c;
        return 1;
    } else if ((c & 0xE0) == 0xC0) {
        n = 2;
        cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
        n = 3;
        cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
        n = 4;
        cp = c & 0x07;
    } else {
        return 0;
    }
    if (i + n > s.size()) return 0;
    for (size_t k = 1; k < n; ++k) {
        if ((b(i + k) & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (b(i + k) & 0x3F);
    }
    static constexpr char32_t minFor[5] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < minFor[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return n;
}

size_t CodePoints(std::string_view s) {
    size_t n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

bool Accepts(InputField::ContentType type, std::string_view current, char32_t cp) {
    switch (type) {
        case InputField::ContentType::Standard:
            // Single line: no line breaks, tabs or other control characters.
            return cp >= 0x20 && cp != 0x7F && !(cp >= 0x80 && cp < 0xA0) && cp != 0x2028 && cp != 0x2029;
        case InputField::ContentType::IntegerNumber:
            return (cp >= '0' && cp <= '9') || (cp == '-' && current.empty());
        case InputField::ContentType::Alphanumeric:
            return (cp >= '0' && cp <= '9') || (cp >= 'a' && cp <= 'z') || (cp >= 'A' && cp <= 'Z');
    }
    return false;
}

}  // namespace

InputField* InputField::Focused() {
    return FocusHandle().get();
}

Image* InputField::caret() const {
    return caret_.get();
}

bool InputField::caretVisible() const {
    Image* c = caret_.get();
    return c && c->gameObject()->activeInHierarchy() && c->enabled();
}

void InputField::Append(std::string_view utf8) {
    size_t count = CodePoints(text_);
    bool changed = false;
    for (size_t i = 0; i < utf8.size();) {
        char32_t cp = 0;
        size_t n = DecodeUtf8(utf8, i, cp);
        if (n == 0) {  // a stray byte: skip it, keep the rest
            ++i;
            continue;
        }
        if (characterLimit > 0 && count >= static_cast<size_t>(characterLimit)) break;
        if (Accepts(contentType, text_, cp)) {
            text_.append(utf8.substr(i, n));
            ++count;
            changed = true;
        }
        i += n;
    }
    if (changed) Changed(true);
}

void InputField::Paste(std::string_view utf8) {
    std::string flat;
    flat.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size(); ++i) {
        const char c = utf8[i];
        if (c == '\r' && i + 1 < utf8.size() && utf8[i + 1] == '\n') continue;  // CR LF is one break
        flat += (c == '\r' || c == '\n' || c == '\t') ? ' ' : c;
    }
    Append(flat);
}

void InputField::Backspace() {
    if (text_.empty()) return;
    size_t i = text_.size() - 1;
    while (i > 0 && (static_cast<unsigned char>(text_[i]) & 0xC0) == 0x80) --i;
    text_.erase(i);
    Changed(true);
}

void InputField::Assign(std::string_view text, bool notify) {
    std::string old = std::move(text_);
    text_.clear();
    // Through the same filter as typing, quietly.
    size_t count = 0;
    for (size_t i = 0; i < text.size();) {
        char32_t cp = 0;
        size_t n = DecodeUtf8(text, i, cp);
        if (n == 0) {
            ++i;
            continue;
        }
        if (characterLimit > 0 && count >= static_cast<size_t>(characterLimit)) break;
        if (Accepts(contentType, text_, cp)) {
            text_.append(text.substr(i, n));
            ++count;
        }
        i += n;
    }
    if (text_ != old)
        Changed(notify);
    else
        UpdateLabel();
}

void InputField::Changed(bool notify) {
    blinkStart_ = Time::time();  // the caret shows at once after an edit
    UpdateLabel();
    UpdateCaret();
    if (notify) onValueChanged.Invoke(text_);
}

void InputField::UpdateLabel() {
    if (Text* t = textComponent.get()) t->SetText(text_);
    if (Graphic* p = placeholder.get()) p->SetEnabled(text_.empty());
}

void InputField::ActivateInputField() {
    if (!IsActive() || !IsInteractable() || isFocused()) return;
    if (InputField* other = Focused()) other->DeactivateInputField();
    FocusHandle() = this;
    blinkStart_ = Time::time();
    if (!caret_) {
        GameObject* parent = textComponent ? textComponent->gameObject() : gameObject();
        GameObject* go = GameObject::Create("Caret", parent);
        if (go) {
            Image* img = go->AddComponent<Image>();
            img->raycastTarget = false;
            caret_ = img;
        }
    }
    UpdateCaret();
}

void InputField::DeactivateInputField() {
    if (!isFocused()) return;
    FocusHandle().reset();
    UpdateCaret();
    onEndEdit.Invoke(text_);
}

void InputField::UpdateCaret() {
    Image* c = caret_.get();
    if (!c) return;
    bool focused = isFocused();
    if (c->gameObject()->activeSelf() != focused) c->gameObject()->SetActive(focused);
    if (!focused) return;
    float period = caretBlinkRate > 0 ? 1.f / caretBlinkRate : 0.f;
    bool on = period <= 0 || std::fmod(Time::time() - blinkStart_, static_cast<double>(period)) < period / 2;
    c->SetEnabled(on);
    c->color = caretColor;

    // At the end of the text's last line, within the text's rect, by its alignment; a wrapping
    // text's lines are laid out as drawn (once per change of text or rect).
    Text* t = textComponent.get();
    GameObject* holder = c->gameObject()->parent();
    if (!holder) return;
    RectTransform& parent = holder->transform();
    Rect r = parent.rect();
    if (t && (caretFor_ != text_ || caretRect_ != r.size())) {
        caretFor_ = text_;
        caretRect_ = r.size();
        caretFit_ = t->Fit();
    }
    const int lines = t ? std::max(1, caretFit_.lines) : 1;
    const float size =
        t ? static_cast<float>(caretFit_.lines > 0 ? caretFit_.fontSize : t->fontSize) : r.height;
    const float lineHeight =
        t && caretFit_.lines > 0 ? caretFit_.extent.y / static_cast<float>(lines) : size * 1.2f;
    const float blockHeight = lineHeight * static_cast<float>(lines);
    float width = t ? caretFit_.lastLineWidth : 0;
    float height = std::min(r.height, size * 1.2f);
    TextAnchor a = t ? t->alignment : TextAnchor::MiddleLeft;
    int col = static_cast<int>(a) % 3, row = static_cast<int>(a) / 3;
    float x = col == 0 ? r.x + width : col == 1 ? r.center().x + width / 2 : r.max().x;
    x = std::clamp(x, r.x, r.max().x);
    // y up: the block's top edge, then the middle of its last line.
    float top = row == 0 ? r.max().y : row == 1 ? r.center().y + blockHeight / 2 : r.y + blockHeight;
    float y = std::clamp(top - blockHeight + lineHeight / 2, r.y + height / 2, r.max().y - height / 2);
    RectTransform& ct = c->transform();
    ct.Set({0, 0}, {0, 0}, {0.5f, 0.5f}, {x - r.x, y - r.y}, {caretWidth, height});
}

void InputField::OnPointerClick(PointerEventData&) {
    ActivateInputField();
}

void InputField::OnEnable() {
    Selectable::OnEnable();
    UpdateLabel();
    UpdateCaret();  // a clone of a focused field is not focused
}

void InputField::OnDisable() {
    DeactivateInputField();
    Selectable::OnDisable();
}

void InputField::Update() {
    Selectable::Update();
    if (!isFocused()) return;
    if (!IsInteractable()) {
        DeactivateInputField();
        return;
    }
    // A press anywhere else ends editing.
    for (const Touch& touch : Input::touches())
        if (touch.phase == TouchPhase::Began && !transform().ContainsWorldPoint(touch.position)) {
            DeactivateInputField();
            return;
        }
    Handle<InputField> self(this);
    const std::string& typed = Input::inputString();
    if (!typed.empty()) Append(typed);
    if (self && Input::GetKeyDown(Key::Backspace)) Backspace();
    if (self && Input::GetKeyDown(Key::Paste)) Paste(Input::clipboardText());
    if (!self || !isFocused()) return;  // a listener may end editing
    if (Input::GetKeyDown(Key::Return)) {
        DeactivateInputField();
        return;
    }
    UpdateCaret();
}

void InputField::Load(const Fields& f) {
    Selectable::Load(f);
    if (f.Has("textComponent")) textComponent = f.Ref<Text>("textComponent");
    if (f.Has("placeholder")) placeholder = f.Ref<Graphic>("placeholder");
    characterLimit = f.Int("characterLimit", characterLimit);
    if (characterLimit < 0) {
        f.Fault("InputField: characterLimit " + std::to_string(characterLimit) + " is negative; no limit");
        characterLimit = 0;
    }
    if (f.Has("contentType")) {
        std::string t = f.String("contentType");
        if (t == "Standard")
            contentType = ContentType::Standard;
        else if (t == "IntegerNumber")
            contentType = ContentType::IntegerNumber;
        else if (t == "Alphanumeric")
            contentType = ContentType::Alphanumeric;
        else
            f.Fault("InputField: unknown contentType '" + t + "' (Standard, IntegerNumber or Alphanumeric)");
    }
    caretBlinkRate = f.Number("caretBlinkRate", caretBlinkRate);
    caretWidth = f.Number("caretWidth", caretWidth);
    caretColor = f.GetColor("caretColor", caretColor);
    if (f.Has("text")) SetTextWithoutNotify(f.String("text"));
}

void InputField::RemapRefs(const CloneMap& map) {
    Selectable::RemapRefs(map);
    textComponent = map.Remap(textComponent);
    placeholder = map.Remap(placeholder);
    // A caret outside the cloned tree stays the original's: the clone makes its own.
    Object* c = caret_ ? map.Find(caret_.get()) : nullptr;
    caret_ = c ? static_cast<Image*>(c) : nullptr;
}

}  // namespace eng
