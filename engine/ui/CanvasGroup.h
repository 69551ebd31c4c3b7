#pragma once
// Fades and gates a subtree: the alpha multiplies into every graphic below (nested groups
// multiply), interactable false makes the widgets below non-interactable, blocksRaycasts false
// lets pointer hits pass through the graphics below. ignoreParentGroups stops the walk up here.
#include "engine/ui/UIComponent.h"

namespace eng {

class GameObject;

class CanvasGroup : public UIComponent {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    // The combined state of the enabled groups on an object and above it.
    static float GroupAlpha(const GameObject& object);
    static bool GroupsAllowInteraction(const GameObject& object);
    static bool GroupsBlockRaycasts(const GameObject& object);

    Kind uiKind() const override { return Kind::CanvasGroup; }
    void Load(const Fields& f) override;
};

}  // namespace eng
