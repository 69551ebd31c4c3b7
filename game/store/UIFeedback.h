#pragma once
// The feedback pop-up: one text input and a submit button. Submit sends the comment exactly as
// typed (empty too) as the "Feedback" event and closes; close sends nothing. Every opening starts
// with an empty input.
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/Game.h"
#include "game/shell/UIBase.h"

namespace game {

class UIFeedback : public UIBase {
public:
    Handle<Text> txtTitle;            // "BG/txtTitle"
    Handle<Button> btnClose;          // "BG/btnClose"
    Handle<InputField> inputComment;  // "BG/inputComment"
    Handle<Button> btnSubmit;         // "BG/btnSubmit"
    Handle<Text> txtSubmit;           // "BG/btnSubmit/txtSubmit"

    void Submit();

    void OnCreateUI() override;
    void OnOpenUI() override;

protected:
    void Start() override;  // wires the two buttons
};

}  // namespace game
