#pragma once
// A single-line text field. A click focuses it; while focused it takes the text typed each frame
// (Input::inputString), Backspace deletes the last character (a whole UTF-8 sequence), the paste
// shortcut appends the clipboard's text (its line breaks and tabs as spaces) and Return ends
// editing, as does a press outside it. The host starts and stops the platform's text input by
// watching Focused(). A thin caret blinks at the end of the text while focused.
#include <string>
#include <string_view>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/render/TextRaster.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace eng {

class Graphic;
class Image;
class Text;

class InputField : public Selectable, public IPointerClickHandler {
public:
    enum class ContentType { Standard, IntegerNumber, Alphanumeric };

    Handle<Text> textComponent;
    Handle<Graphic> placeholder;  // shown while the text is empty
    int characterLimit = 0;       // characters (code points); 0: no limit
    ContentType contentType = ContentType::Standard;
    float caretBlinkRate = 0.85f;  // blinks per second; 0: steady
    float caretWidth = 2;          // canvas units
    Color caretColor{0.196f, 0.196f, 0.196f, 1};
    UIEvent<std::string> onValueChanged;
    UIEvent<std::string> onEndEdit;

    // The field being edited, or null.
    static InputField* Focused();

    const std::string& text() const { return text_; }
    // Filtered by the content type and cut to the limit; notifies when the text changed.
    void SetText(std::string_view text) { Assign(text, true); }
    void SetTextWithoutNotify(std::string_view text) { Assign(text, false); }

    bool isFocused() const { return Focused() == this; }
    void ActivateInputField();
    // Ends editing (invokes onEndEdit) if focused.
    void DeactivateInputField();

    // Edits as typing does (the field need not be focused).
    void Append(std::string_view utf8);
    void Backspace();
    // Appends text from elsewhere (the clipboard): line breaks and tabs become single spaces, so a
    // pasted paragraph stays readable on one line.
    void Paste(std::string_view utf8);

    // The caret, once the field has been focused.
    Image* caret() const;
    bool caretVisible() const;

    void OnPointerClick(PointerEventData& data) override;

    void Load(const Fields& f) override;
    void RemapRefs(const CloneMap& map) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void Assign(std::string_view text, bool notify);
    void Changed(bool notify);
    void UpdateLabel();
    void UpdateCaret();

    std::string text_;
    Handle<Image> caret_;
    // The text's layout where the caret was last placed.
    std::string caretFor_;
    Vec2 caretRect_;
    TextFit caretFit_;
    double blinkStart_ = 0;
};

}  // namespace eng
