#include "engine/resources/RectLayout.h"

#include <string>

#include "engine/core/RectTransform.h"
#include "engine/resources/JsonFields.h"

namespace eng::RectLayout {

namespace {

struct Preset {
    std::string_view name;
    Vec2 min, max, pivot;
};

constexpr Preset kPresets[] = {
    {"stretch", {0, 0}, {1, 1}, {0.5f, 0.5f}},   {"center", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}},
    {"top", {0.5f, 1}, {0.5f, 1}, {0.5f, 1}},    {"bottom", {0.5f, 0}, {0.5f, 0}, {0.5f, 0}},
    {"left", {0, 0.5f}, {0, 0.5f}, {0, 0.5f}},   {"right", {1, 0.5f}, {1, 0.5f}, {1, 0.5f}},
    {"top-left", {0, 1}, {0, 1}, {0, 1}},        {"top-right", {1, 1}, {1, 1}, {1, 1}},
    {"bottom-left", {0, 0}, {0, 0}, {0, 0}},     {"bottom-right", {1, 0}, {1, 0}, {1, 0}},
    {"top-stretch", {0, 1}, {1, 1}, {0.5f, 1}},  {"bottom-stretch", {0, 0}, {1, 0}, {0.5f, 0}},
    {"left-stretch", {0, 0}, {0, 1}, {0, 0.5f}}, {"right-stretch", {1, 0}, {1, 1}, {1, 0.5f}},
};

}  // namespace

bool ApplyAnchorPreset(std::string_view name, RectTransform& t) {
    for (const Preset& p : kPresets) {
        if (p.name != name) continue;
        t.anchorMin = p.min;
        t.anchorMax = p.max;
        t.pivot = p.pivot;
        return true;
    }
    return false;
}

namespace {

// Reads "anchor"; returns whether the anchors changed.
bool ApplyAnchor(const JsonFields& f, RectTransform& t) {
    if (!f.Has("anchor")) return false;
    if (f.IsString("anchor")) {
        std::string name = f.String("anchor");
        if (ApplyAnchorPreset(name, t)) return true;
        f.Fault("unknown anchor '" + name + "'");
        return false;
    }
    std::vector<float> a = f.Numbers("anchor");
    if (a.size() == 2) {
        t.anchorMin = t.anchorMax = {a[0], a[1]};
        return true;
    }
    if (a.size() == 4) {
        t.anchorMin = {a[0], a[1]};
        t.anchorMax = {a[2], a[3]};
        return true;
    }
    f.Fault("field 'anchor' should be a preset name, [x, y] or [minX, minY, maxX, maxY]");
    return false;
}

}  // namespace

void Apply(const JsonFields& f, RectTransform& t) {
    bool anchored = ApplyAnchor(f, t);  // a preset sets the pivot; "pivot" may override it
    if (f.Has("pivot")) t.pivot = f.Vector2("pivot", t.pivot);

    bool hasOffsets = f.Has("offsets");
    if (hasOffsets && (f.Has("pos") || f.Has("size")))
        f.Fault("'offsets' replaces 'pos' and 'size'; the offsets are used");
    if (hasOffsets) {
        std::vector<float> o = f.Numbers("offsets");
        if (o.size() == 4) {
            // offsetMin = (left, bottom), offsetMax = (-right, -top).
            Vec2 offMin{o[0], o[1]}, offMax{-o[2], -o[3]};
            t.sizeDelta = offMax - offMin;
            t.anchoredPosition = offMin + t.sizeDelta * t.pivot;
        } else {
            f.Fault("field 'offsets' should be [left, bottom, right, top]");
        }
    } else {
        if (f.Has("size")) {
            t.sizeDelta = f.Vector2("size", t.sizeDelta);
        } else if (anchored) {
            // New anchors without a size: stretched axes fill the parent exactly.
            if (t.anchorMin.x != t.anchorMax.x) t.sizeDelta.x = 0;
            if (t.anchorMin.y != t.anchorMax.y) t.sizeDelta.y = 0;
        }
        if (f.Has("pos")) t.anchoredPosition = f.Vector2("pos", t.anchoredPosition);
    }

    if (f.Has("scale")) {
        std::vector<float> s = f.Numbers("scale");
        if (s.size() == 1)
            t.localScale = {s[0], s[0], 1};
        else if (s.size() == 2)
            t.localScale = {s[0], s[1], 1};
        else
            f.Fault("field 'scale' should be a number or [x, y]");
    }
    if (f.Has("rotation")) t.localRotation = f.Number("rotation", t.localRotation);
}

}  // namespace eng::RectLayout
