#include "game/store/UIFeedback.h"

#include <string>

#include "engine/core/GameObject.h"
#include "game/sdk/SDKCustomEventName.h"
#include "game/sdk/TalvikApp.h"
#include "game/util/Tool.h"

namespace game {

void UIFeedback::OnCreateUI() {
    txtTitle = Bind<Text>("BG/txtTitle", "text");
    btnClose = Bind<Button>("BG/btnClose", "button");
    inputComment = Bind<InputField>("BG/inputComment", "input field");
    btnSubmit = Bind<Button>("BG/btnSubmit", "button");
    txtSubmit = Bind<Text>("BG/btnSubmit/txtSubmit", "text");
    UIBase::OnCreateUI();
}

void UIFeedback::OnOpenUI() {
    if (txtTitle) txtTitle->SetText(Tool::GetLanguageStr(33));
    if (txtSubmit) txtSubmit->SetText(Tool::GetLanguageStr(34));
    if (InputField* input = inputComment.get()) {
        input->SetTextWithoutNotify("");
        // The hint inside the empty box, in the current language.
        if (auto* hint = dynamic_cast<Text*>(input->placeholder.get()))
            hint->SetText(Tool::GetLanguageStr(33) + "…");
    }
}

void UIFeedback::Start() {
    Handle<UIFeedback> self(this);
    if (btnClose)
        btnClose->onClick.AddListener([self] {
            if (self) self->DoCloseUI();
        });
    if (btnSubmit)
        btnSubmit->onClick.AddListener([self] {
            if (self) self->Submit();
        });
}

void UIFeedback::Submit() {
    const std::string comment = inputComment ? inputComment->text() : std::string();
    TalvikApp::CustomEvent(SDKCustomEventName::Feedback, comment);
    DoCloseUI();
}

}  // namespace game
