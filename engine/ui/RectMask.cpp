#include "engine/ui/RectMask.h"

#include "engine/core/GameObject.h"

namespace eng {

Rect RectMask::WorldClipRect() const {
    return transform().WorldRect();
}

void RectMask::Load(const Fields&) {}

}  // namespace eng
