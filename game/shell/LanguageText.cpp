#include "game/shell/LanguageText.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "game/shell/EventManager.h"
#include "game/shell/EventName.h"
#include "game/util/Tool.h"

namespace game {

void LanguageText::Load(const Fields& f) {
    id = f.Number("id", 0);
    if (id <= 0) f.Fault("LanguageText: 'id' should be a row of the language table");
}

void LanguageText::Refresh() {
    Text* text = GetComponent<Text>();
    if (!text) {
        Log::Error("LanguageText on '" + gameObject()->Path() + "': no Text beside it");
        return;
    }
    text->SetText(Tool::GetLanguageStr(id));
}

void LanguageText::OnEnable() {
    Refresh();
    EventManager::AddEvent(EventName::OnLanguageChange, this, &LanguageText::Refresh);
}

void LanguageText::OnDisable() {
    EventManager::RemoveEvent(EventName::OnLanguageChange, this, &LanguageText::Refresh);
}

}  // namespace game
