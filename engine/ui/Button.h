#pragma once
// A Selectable that invokes onClick when it is clicked while active and interactable.
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace eng {

class Button : public Selectable, public IPointerClickHandler {
public:
    UIEvent<> onClick;

    // Clicks it as a tap would, with the same checks (scripts, keyboard shortcuts).
    void Press();
    void OnPointerClick(PointerEventData& data) override;
};

}  // namespace eng
