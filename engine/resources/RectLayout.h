#pragma once
// The rect keys of a prefab object ("anchor", "pivot", "pos", "size", "offsets", "scale",
// "rotation") applied to its RectTransform. Only the keys present change anything, so a nested
// prefab's entry can override some of its root's rect and keep the rest.
#include <string_view>

namespace eng {

class JsonFields;
class RectTransform;

namespace RectLayout {

// Sets anchors (and the pivot, for named anchors without "pivot") from a preset name; false when
// the name is not one of the presets.
bool ApplyAnchorPreset(std::string_view name, RectTransform& t);
// Applies every rect key found in fields; faults are logged through fields.
void Apply(const JsonFields& fields, RectTransform& t);

}  // namespace RectLayout
}  // namespace eng
