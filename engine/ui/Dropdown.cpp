#include "engine/ui/Dropdown.h"

#include <algorithm>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace eng {

namespace {

// Sibling indices from `from` down to `to` (empty when they are the same); false if `to` is not
// in from's tree.
bool IndexPath(const GameObject* from, const GameObject* to, std::vector<int>& out) {
    out.clear();
    for (const GameObject* g = to; g != from; g = g->parent()) {
        if (!g) return false;
        out.push_back(g->GetSiblingIndex());
    }
    std::reverse(out.begin(), out.end());
    return true;
}

GameObject* Follow(GameObject* from, const std::vector<int>& path) {
    for (int i : path) {
        if (!from) return nullptr;
        from = from->GetChild(i);
    }
    return from;
}

// A picture by resource path, or an atlas entry "Atlas/Name/sprite", as Image reads them.
SpritePtr LoadOptionSprite(const std::string& path) {
    if (path.empty()) return nullptr;
    if (!Resources::Resolve(path, {".png", ".svg"}).empty()) return Resources::LoadSprite(path);
    size_t slash = path.rfind('/');
    if (slash == std::string::npos || slash + 1 >= path.size()) return nullptr;
    AtlasPtr atlas = Resources::LoadAtlas(path.substr(0, slash));
    return atlas ? atlas->GetSprite(path.substr(slash + 1)) : nullptr;
}

}  // namespace

int Dropdown::Clamp(int v) const {
    if (options_.empty()) return 0;
    return std::clamp(v, 0, static_cast<int>(options_.size()) - 1);
}

void Dropdown::Set(int v, bool notify) {
    v = Clamp(v);
    bool changed = v != value_;
    value_ = v;
    RefreshShownValue();
    if (changed && notify) onValueChanged.Invoke(value_);
}

void Dropdown::RefreshShownValue() {
    const OptionData* o = options_.empty() ? nullptr : &options_[static_cast<size_t>(Clamp(value_))];
    if (Text* t = captionText.get()) t->SetText(o ? o->text : std::string());
    if (Image* img = captionImage.get()) {
        img->sprite = o ? o->image : nullptr;
        img->SetEnabled(img->sprite != nullptr);
    }
}

void Dropdown::SetOptions(std::vector<OptionData> options) {
    options_ = std::move(options);
    value_ = Clamp(value_);
    RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
    for (auto& t : texts) options_.push_back({t, nullptr});
    value_ = Clamp(value_);
    RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<OptionData>& options) {
    options_.insert(options_.end(), options.begin(), options.end());
    value_ = Clamp(value_);
    RefreshShownValue();
}

void Dropdown::ClearOptions() {
    options_.clear();
    value_ = 0;
    RefreshShownValue();
}

void Dropdown::OnPointerClick(PointerEventData&) {
    Show();
}

void Dropdown::Show() {
    if (!IsActive() || !IsInteractable() || IsExpanded()) return;
    const std::string where = "Dropdown '" + gameObject()->Path() + "'";
    GameObject* tpl = listTemplate.get();
    if (!tpl) {
        Log::Error(where + ": no template, the list cannot open");
        return;
    }
    // The item is the row the options are copied from: the Toggle holding the item text, or the
    // text's parent.
    GameObject* textObj = itemText ? itemText->gameObject() : nullptr;
    if (textObj && textObj != tpl && !textObj->IsChildOf(tpl)) {
        Log::Error(where + ": the item text '" + textObj->Path() + "' is not inside the template");
        return;
    }
    GameObject* item = nullptr;
    for (GameObject* g = textObj; g && g != tpl; g = g->parent())
        if (g->GetComponent<Toggle>()) {
            item = g;
            break;
        }
    if (!item && !textObj)
        if (Toggle* t = tpl->GetComponentInChildren<Toggle>(true); t && t->gameObject() != tpl)
            item = t->gameObject();
    if (!item && textObj) item = textObj->parent() != tpl ? textObj->parent() : textObj;
    if (!item || item == tpl || !item->parent()) {
        Log::Error(where + ": the template has no item (set itemText, or put a Toggle row inside it)");
        return;
    }
    std::vector<int> itemPath, textPath, imagePath;
    IndexPath(tpl, item, itemPath);
    bool hasText = textObj && IndexPath(item, textObj, textPath);
    GameObject* imageObj = itemImage ? itemImage->gameObject() : nullptr;
    bool hasImage = imageObj && IndexPath(item, imageObj, imagePath);
    if (imageObj && !hasImage) Log::Error(where + ": the item image is not inside the item; it is left out");

    // Above everything: the end of the root canvas (or of the top object without a canvas).
    GameObject* host = gameObject();
    if (Canvas* c = gameObject()->GetComponentInParent<Canvas>())
        host = c->rootCanvas()->gameObject();
    else
        while (host->parent()) host = host->parent();

    GameObject* blocker = GameObject::Create("Blocker", host);
    blocker->transform().Stretch();
    auto* shade = blocker->AddComponent<Image>();
    shade->color = Color::Clear();
    auto* close = blocker->AddComponent<Button>();
    close->transition = Transition::None;
    Handle<Dropdown> self(this);
    close->onClick.AddListener([self] {
        if (self) self->Hide();
    });

    GameObject* list = GameObject::Instantiate(tpl, tpl->parent());
    if (!list) {
        GameObject::Destroy(blocker);
        return;
    }
    list->SetName("DropdownList");  // one word, so input scripts can name it
    open_.list = list;
    open_.blocker = blocker;
    {
        // Keep its place and size on screen while it moves to the root canvas.
        RectTransform& lt = list->transform();
        Vec2 size = lt.size();
        Vec3 world = lt.position();
        list->SetParent(host, true);
        lt.anchorMin = lt.anchorMax = {0.5f, 0.5f};
        lt.sizeDelta = size;
        lt.SetPosition(world);
    }

    GameObject* rowTemplate = Follow(list, itemPath);
    GameObject* content = rowTemplate ? rowTemplate->parent() : nullptr;
    if (!content) {
        Log::Error(where + ": the item is missing from the copied template");
        Hide();
        return;
    }
    RectTransform& ct = content->transform();
    RectTransform& rt = rowTemplate->transform();
    Rect contentRect = ct.rect(), itemRect = rt.rect();
    Vec2 itemLocal = rt.localPosition().xy();
    // Padding around the item inside the content, kept for the whole column.
    Vec2 offsetMin = itemRect.min() - contentRect.min() + itemLocal;
    Vec2 offsetMax = itemRect.max() - contentRect.max() + itemLocal;
    Vec2 itemSize = itemRect.size();

    int n = static_cast<int>(options_.size());
    for (int i = 0; i < n; ++i) {
        const OptionData& o = options_[static_cast<size_t>(i)];
        GameObject* row = GameObject::Instantiate(rowTemplate, content);
        if (!row) continue;
        row->SetName("Item " + std::to_string(i) + ": " + o.text);
        row->SetActive(true);
        if (hasText)
            if (GameObject* g = Follow(row, textPath))
                if (Text* t = g->GetComponent<Text>()) t->SetText(o.text);
        if (hasImage)
            if (GameObject* g = Follow(row, imagePath))
                if (Image* img = g->GetComponent<Image>()) {
                    img->sprite = o.image;
                    img->SetEnabled(o.image != nullptr);
                }
        if (Toggle* t = row->GetComponent<Toggle>()) {
            t->SetIsOnWithoutNotify(i == value_);
            Handle<Toggle> th(t);
            t->onValueChanged.AddListener([self, th, i](bool) {
                // A click on the chosen row turns its toggle off; it stays the choice.
                if (th && !th->isOn()) th->SetIsOnWithoutNotify(true);
                if (self) self->SelectItem(i);
            });
        } else {
            auto* b = row->GetComponent<Button>();
            if (!b) b = row->AddComponent<Button>();
            b->onClick.AddListener([self, i] {
                if (self) self->SelectItem(i);
            });
        }
        RectTransform& r = row->transform();
        r.anchorMin.y = r.anchorMax.y = 0;
        r.anchoredPosition.y =
            offsetMin.y + itemSize.y * static_cast<float>(n - 1 - i) + itemSize.y * r.pivot.y;
        r.sizeDelta.y = itemSize.y;
    }
    rowTemplate->SetActive(false);

    // The content holds every row; a list taller than its content shrinks to it, keeping its
    // top edge under the caption whatever its pivot.
    ct.SetSize({ct.size().x, itemSize.y * static_cast<float>(n) + offsetMin.y - offsetMax.y});
    RectTransform& lt = list->transform();
    float extra = lt.rect().height - ct.rect().height;
    if (extra > 0) {
        lt.sizeDelta.y -= extra;
        lt.anchoredPosition.y += extra * (1 - lt.pivot.y) * lt.localScale.y;
    }

    list->SetActive(true);
}

void Dropdown::Hide() {
    GameObject* list = open_.list.get();
    GameObject* blocker = open_.blocker.get();
    open_.list.reset();
    open_.blocker.reset();
    if (list) GameObject::Destroy(list);
    if (blocker) GameObject::Destroy(blocker);
}

void Dropdown::SelectItem(int index) {
    SetValue(index);
    Hide();
}

void Dropdown::Awake() {
    Selectable::Awake();
    if (GameObject* t = listTemplate.get()) t->SetActive(false);
}

void Dropdown::Start() {
    RefreshShownValue();
}

void Dropdown::OnDisable() {
    Hide();
    Selectable::OnDisable();
}

void Dropdown::OnDestroy() {
    Hide();
}

void Dropdown::Load(const Fields& f) {
    Selectable::Load(f);
    if (f.Has("options")) {
        options_.clear();
        if (f.IsRecordList("options")) {
            for (auto& rec : f.List("options")) {
                OptionData o{rec->String("text"), nullptr};
                std::string sprite = rec->String("sprite");
                if (!sprite.empty()) {
                    o.image = LoadOptionSprite(sprite);
                    if (!o.image) rec->Fault("Dropdown: option sprite '" + sprite + "' not found");
                }
                options_.push_back(std::move(o));
            }
        } else {
            for (auto& s : f.Strings("options")) options_.push_back({s, nullptr});
        }
    }
    if (f.Has("template")) listTemplate = f.Object("template");
    if (f.Has("captionText")) captionText = f.Ref<Text>("captionText");
    if (f.Has("captionImage")) captionImage = f.Ref<Image>("captionImage");
    if (f.Has("itemText")) itemText = f.Ref<Text>("itemText");
    if (f.Has("itemImage")) itemImage = f.Ref<Image>("itemImage");
    int v = f.Int("value", value_);
    value_ = Clamp(v);
    if (v != value_) f.Fault("Dropdown: value " + std::to_string(v) + " is outside the options");
}

void Dropdown::RemapRefs(const CloneMap& map) {
    Selectable::RemapRefs(map);
    listTemplate = map.Remap(listTemplate);
    captionText = map.Remap(captionText);
    captionImage = map.Remap(captionImage);
    itemText = map.Remap(itemText);
    itemImage = map.Remap(itemImage);
}

}  // namespace eng
