#pragma once
// Text to pixels: picks a font by script (DejaVu Sans for Latin and Vietnamese, WenQuanYi Micro
// Hei for Chinese, Japanese and Korean, Loma for Thai), falls back per character to a font that
// has the glyph, breaks lines at spaces, between CJK characters and at Thai word breaks (libthai),
// and aligns each line. Glyphs are white; the caller tints them with the vertex colour.
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace eng {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

struct TextStyle {
    int fontSize = 40;  // in canvas units
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;  // break lines to fit the box width
    bool bold = false;
    float lineSpacing = 1;  // multiple of the font's line height
    bool bestFit = false;   // shrink (down to minSize) until the text fits the box
    int minSize = 10;
};

struct TextImage {
    TexturePtr texture;         // null for empty text
    int width = 0, height = 0;  // pixels of the texture
    // Where the texture goes inside the box, in box units from the box's top-left corner
    // (x right, y down); the texture was rasterised at `scale` pixels per unit.
    Rect placement;
    int lines = 0;
};

// How a text sits in its box once laid out as Render draws it.
struct TextFit {
    int fontSize = 0;  // the size drawn, after best fit
    int lines = 0;
    Vec2 extent;                   // units: the longest line's width and the lines' height
    float lastLineWidth = 0;       // units: where the text ends on its last line (a caret goes there)
    bool overflows = false;        // the lines do not fit the box, even at the best-fit size
    std::u32string missingGlyphs;  // characters no font provides (drawn as missing-glyph boxes)
};

namespace TextRaster {

// Rasterises text for a box of `box` units at `scale` pixels per unit (the canvas scale factor, so
// text is sharp on the real screen). Needs a live Renderer for the texture; without one, the
// layout (placement, lines) is still computed and texture stays null.
TextImage Render(std::string_view utf8, const TextStyle& style, Vec2 box, float scale);

// Layout only: what Render would draw for the box, without a texture.
TextFit Fit(std::string_view utf8, const TextStyle& style, Vec2 box, float scale);

// Layout only: the size in units the text needs (width of the longest line, total height) when
// wrapped to maxWidth units (<= 0: no wrapping).
Vec2 Measure(std::string_view utf8, const TextStyle& style, float maxWidth);

// Changes when a font file arrives after text was drawn without it (the browser's packages): a
// text drawn with a stand-in face draws again.
int FontsVersion();

// The font files found for each script, for the log and for tests.
std::string FontReport();
// Drops cached fonts (tests, shutdown).
void Shutdown();

}  // namespace TextRaster
}  // namespace eng
