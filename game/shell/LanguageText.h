#pragma once
// A text of a screen's layout in the player's language: the sibling Text shows a row of the
// language table, set each time the object becomes active and when the language changes.
//
// Prefab fields: "id" (the row).
#include "engine/core/Component.h"
#include "game/Game.h"

namespace game {

class LanguageText : public Component {
public:
    double id = 0;

    void Refresh();
    void Load(const Fields& f) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace game
