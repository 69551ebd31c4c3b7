#pragma once
// A Selectable that shows the chosen option in its caption and, on click, opens a list of every
// option: a copy of its hidden template with one copy of the template's item per option. A click
// on an item picks it and closes the list; a click anywhere else lands on a full-screen blocker
// that closes it. Canvases here draw nested canvases in their parent's order, so the list and the
// blocker are moved to the end of the root canvas to draw above everything in it.
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/resources/Sprite.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace eng {

class Image;
class Text;

class Dropdown : public Selectable, public IPointerClickHandler {
public:
    struct OptionData {
        std::string text;
        SpritePtr image;  // may be null
    };

    // The template: a hidden object whose tree holds one item (a row, usually with a Toggle) and
    // itemText / itemImage inside that item.
    Handle<GameObject> listTemplate;
    Handle<Text> captionText;
    Handle<Image> captionImage;
    Handle<Text> itemText;
    Handle<Image> itemImage;
    UIEvent<int> onValueChanged;

    const std::vector<OptionData>& options() const { return options_; }
    void SetOptions(std::vector<OptionData> options);
    void AddOptions(const std::vector<std::string>& texts);
    void AddOptions(const std::vector<OptionData>& options);
    void ClearOptions();

    int value() const { return value_; }
    // Clamped to the options; notifies when it changed.
    void SetValue(int v) { Set(v, true); }
    void SetValueWithoutNotify(int v) { Set(v, false); }
    // Shows the current option in the caption text and image.
    void RefreshShownValue();

    void Show();
    void Hide();
    bool IsExpanded() const { return static_cast<bool>(open_.list); }
    // The open list and its blocker (null while closed).
    GameObject* list() const { return open_.list.get(); }
    GameObject* blocker() const { return open_.blocker.get(); }

    void OnPointerClick(PointerEventData& data) override;

    void Load(const Fields& f) override;
    void RemapRefs(const CloneMap& map) override;

protected:
    void Awake() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    // A clone of the dropdown does not own the original's open list.
    struct OpenList {
        Handle<GameObject> list, blocker;
        OpenList() = default;
        OpenList(const OpenList&) {}
        OpenList& operator=(const OpenList&) { return *this; }
    };
    void Set(int v, bool notify);
    int Clamp(int v) const;
    void SelectItem(int index);

    std::vector<OptionData> options_;
    int value_ = 0;
    OpenList open_;
};

}  // namespace eng
