#pragma once
// Draws a string through TextRaster. The texture is rasterised again only when the text, the style,
// the rect size or the canvas scale changed; the colour only tints it. Texts take no pointer hits
// unless raycastTarget is set.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/render/TextRaster.h"
#include "engine/ui/Graphic.h"

namespace eng {

class Text : public Graphic {
public:
    Text() { raycastTarget = false; }

    int fontSize = 40;  // canvas units
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;
    bool bestFit = false;
    int minSize = 10;
    float lineSpacing = 1;
    bool bold = false;

    const std::string& text() const { return text_; }
    void SetText(std::string text);
    TextStyle style() const;

    // Size the text needs in canvas units: unwrapped width, height when wrapped to the rect width.
    float preferredWidth() const;
    float preferredHeight() const;
    // How the text sits in its rect now, laid out as it is drawn (best fit applied): whether it
    // overflows the rect, and which characters no font provides.
    TextFit Fit() const;
    // The last rasterised image (placement, lines; texture null without a renderer).
    const TextImage& image() const { return image_; }

    // "UpperLeft".."LowerRight", or "left" / "center" / "right" (middle row); false if unknown.
    static bool ParseAnchor(std::string_view name, TextAnchor& out);

    void PopulateMesh(std::vector<MeshPart>& parts) override;
    void Load(const Fields& f) override;

protected:
    uint64_t ContentStamp() const override;

private:
    std::string text_;
    uint64_t textVersion_ = 0;
    TextImage image_;
    uint64_t rasterStamp_ = 0;
    bool rastered_ = false;
};

}  // namespace eng
