#include "engine/ui/ContentSizeFitter.h"

#include <string>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/ui/LayoutUtility.h"

namespace eng {

void ContentSizeFitter::SetLayout() {
    if (!gameObject() || (horizontalFit == FitMode::Unconstrained && verticalFit == FitMode::Unconstrained))
        return;
    RectTransform& t = transform();
    Vec2 size = t.size();
    Vec2 pref = LayoutUtility::PreferredSize(*gameObject());
    Vec2 min = LayoutUtility::MinSize(*gameObject());
    auto pick = [](FitMode m, float cur, float mn, float pf) {
        return m == FitMode::PreferredSize ? std::max(pf, mn) : m == FitMode::MinSize ? mn : cur;
    };
    t.SetSize({pick(horizontalFit, size.x, min.x, pref.x), pick(verticalFit, size.y, min.y, pref.y)});
}

namespace {
ContentSizeFitter::FitMode ParseFit(const Fields& f, const char* key, ContentSizeFitter::FitMode def) {
    if (!f.Has(key)) return def;
    std::string v = f.String(key);
    if (v == "Unconstrained") return ContentSizeFitter::FitMode::Unconstrained;
    if (v == "MinSize") return ContentSizeFitter::FitMode::MinSize;
    if (v == "PreferredSize") return ContentSizeFitter::FitMode::PreferredSize;
    f.Fault(std::string("ContentSizeFitter: unknown ") + key + " '" + v + "', using Unconstrained");
    return ContentSizeFitter::FitMode::Unconstrained;
}
}  // namespace

void ContentSizeFitter::Load(const Fields& f) {
    horizontalFit = ParseFit(f, "horizontalFit", horizontalFit);
    verticalFit = ParseFit(f, "verticalFit", verticalFit);
}

}  // namespace eng
