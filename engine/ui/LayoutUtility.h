#pragma once
// Preferred sizes of objects as layouts see them: the largest of a layout group's, a Text's and an
// Image's (sprite size) on the object; 0 with none of them.
#include "engine/core/Math.h"

namespace eng {

class GameObject;

namespace LayoutUtility {

Vec2 PreferredSize(const GameObject& object);
// Minimum sizes: a layout group's padding, a sliced image's borders; otherwise 0.
Vec2 MinSize(const GameObject& object);

}  // namespace LayoutUtility
}  // namespace eng
