#include "engine/ui/LayoutUtility.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Text.h"

namespace eng::LayoutUtility {

namespace {
Vec2 Max(Vec2 a, Vec2 b) {
    return {std::max(a.x, b.x), std::max(a.y, b.y)};
}
Vec2 SlicedMin(const Image& img) {
    const Sprite& s = *img.sprite;
    return {s.borderLeft + s.borderRight, s.borderBottom + s.borderTop};
}
}  // namespace

Vec2 PreferredSize(const GameObject& object) {
    Vec2 out{0, 0};
    for (auto& c : object.components()) {
        if (c->IsDestroyed() || !c->enabled()) continue;
        if (auto* lg = dynamic_cast<const LayoutGroup*>(c.get())) {
            out = Max(out, lg->PreferredSize());
        } else if (auto* tx = dynamic_cast<const Text*>(c.get())) {
            out = Max(out, {tx->preferredWidth(), tx->preferredHeight()});
        } else if (auto* img = dynamic_cast<const Image*>(c.get()); img && img->sprite) {
            out = Max(out, img->type == Image::Type::Sliced ? SlicedMin(*img) : img->sprite->size);
        }
    }
    return out;
}

Vec2 MinSize(const GameObject& object) {
    Vec2 out{0, 0};
    for (auto& c : object.components()) {
        if (c->IsDestroyed() || !c->enabled()) continue;
        if (auto* lg = dynamic_cast<const LayoutGroup*>(c.get())) {
            out = Max(out, {lg->padding.horizontal(), lg->padding.vertical()});
        } else if (auto* img = dynamic_cast<const Image*>(c.get());
                   img && img->sprite && img->type == Image::Type::Sliced) {
            out = Max(out, SlicedMin(*img));
        }
    }
    return out;
}

}  // namespace eng::LayoutUtility
