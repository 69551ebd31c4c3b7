#include "engine/ui/Text.h"

#include <string>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"

namespace eng {

void Text::SetText(std::string text) {
    if (text == text_) return;
    text_ = std::move(text);
    ++textVersion_;
}

TextStyle Text::style() const {
    TextStyle s;
    s.fontSize = fontSize;
    s.alignment = alignment;
    s.wrap = wrap;
    s.bold = bold;
    s.lineSpacing = lineSpacing;
    s.bestFit = bestFit;
    s.minSize = minSize;
    return s;
}

float Text::preferredWidth() const {
    return TextRaster::Measure(text_, style(), 0).x;
}

float Text::preferredHeight() const {
    float w = gameObject() ? transform().size().x : 0;
    return TextRaster::Measure(text_, style(), wrap ? w : 0).y;
}

TextFit Text::Fit() const {
    const Vec2 box = gameObject() ? transform().rect().size() : Vec2{0, 0};
    return TextRaster::Fit(text_, style(), box, canvasScale_ > 0 ? canvasScale_ : 1.f);
}

uint64_t Text::ContentStamp() const {
    uint64_t h = Mix(textVersion_, static_cast<uint64_t>(fontSize));
    h = Mix(h, static_cast<uint64_t>(alignment));
    h = Mix(h, (wrap ? 1u : 0u) | (bestFit ? 2u : 0u) | (bold ? 4u : 0u));
    h = Mix(h, static_cast<uint64_t>(minSize));
    h = Mix(h, Bits(lineSpacing));
    h = Mix(h, static_cast<uint64_t>(TextRaster::FontsVersion()));
    return Mix(h, Bits(canvasScale_));
}

void Text::PopulateMesh(std::vector<MeshPart>& parts) {
    parts.clear();
    Rect r = transform().rect();
    // The colour alone does not need new pixels: the raster stamp leaves it out.
    uint64_t stamp = Mix(ContentStamp(), Bits(r.width));
    stamp = Mix(stamp, Bits(r.height));
    if (!rastered_ || stamp != rasterStamp_) {
        image_ = text_.empty() ? TextImage{} : TextRaster::Render(text_, style(), r.size(), canvasScale_);
        rasterStamp_ = stamp;
        rastered_ = true;
    }
    if (!image_.texture) return;
    const Rect& p = image_.placement;
    float top = r.y + r.height - p.y;
    parts.push_back({image_.texture, {}});
    parts.back().mesh.AddRect({r.x + p.x, top - p.height, p.width, p.height}, color);
}

bool Text::ParseAnchor(std::string_view name, TextAnchor& out) {
    static constexpr std::pair<std::string_view, TextAnchor> kNames[] = {
        {"UpperLeft", TextAnchor::UpperLeft},       {"UpperCenter", TextAnchor::UpperCenter},
        {"UpperRight", TextAnchor::UpperRight},     {"MiddleLeft", TextAnchor::MiddleLeft},
        {"MiddleCenter", TextAnchor::MiddleCenter}, {"MiddleRight", TextAnchor::MiddleRight},
        {"LowerLeft", TextAnchor::LowerLeft},       {"LowerCenter", TextAnchor::LowerCenter},
        {"LowerRight", TextAnchor::LowerRight},     {"left", TextAnchor::MiddleLeft},
        {"center", TextAnchor::MiddleCenter},       {"right", TextAnchor::MiddleRight},
    };
    for (auto& [n, a] : kNames)
        if (n == name) {
            out = a;
            return true;
        }
    return false;
}

void Text::Load(const Fields& f) {
    Graphic::Load(f);
    raycastTarget = f.Bool("raycastTarget", false);
    SetText(f.String("text"));
    fontSize = f.Int("fontSize", fontSize);
    if (fontSize <= 0) {
        f.Fault("Text: fontSize " + std::to_string(fontSize) + " must be positive, using 40");
        fontSize = 40;
    }
    if (f.Has("alignment")) {
        std::string a = f.String("alignment");
        if (!ParseAnchor(a, alignment)) f.Fault("Text: unknown alignment '" + a + "', using UpperLeft");
    }
    wrap = f.Bool("wrap", wrap);
    bestFit = f.Bool("bestFit", bestFit);
    minSize = std::max(1, f.Int("minSize", minSize));
    lineSpacing = f.Number("lineSpacing", lineSpacing);
    bold = f.Bool("bold", bold);
}

}  // namespace eng
