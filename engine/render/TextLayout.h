#pragma once
// Lines of text at one pixel size: wrapping, the font runs of each line and their widths. The
// rasteriser draws from it and Measure reports its size.
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/FontSet.h"

namespace eng {

struct TextRun {
    FontFace face = FontFace::Sans;
    const char* script = nullptr;  // OpenType tag for shaping, null: let the shaper guess
    std::string utf8;
    int width = 0;  // pixels
};

struct TextLine {
    std::u32string text;
    std::vector<TextRun> runs;
    int width = 0;
};

struct TextBlock {
    std::vector<TextLine> lines;
    int width = 0, height = 0;  // pixels: longest line, first line top to last line bottom
    int lineHeight = 0;         // baseline to baseline
    int ascent = 0;             // first line top to its baseline
    bool ok = false;            // false: no font could be opened (logged)
    std::u32string missing;     // characters that no font provides (drawn as the missing-glyph box)
    bool brokeWord = false;     // a word wider than the line was split between characters
};

class TextLayout {
public:
    TextLayout(FontSet& fonts, int pixelSize, bool bold) : fonts_(fonts), px_(pixelSize), bold_(bold) {}
    // Breaks at '\n' and, when maxWidth > 0, wherever a line would grow past maxWidth pixels.
    TextBlock Layout(std::u32string_view text, int maxWidth, float lineSpacing);

private:
    struct Paragraph {
        std::u32string_view text;
        std::vector<FontFace> faces;
        std::vector<const char*> scripts;
    };
    Paragraph Prepare(std::u32string_view text);
    std::vector<TextRun> Runs(const Paragraph& p, size_t begin, size_t end);
    int Width(const Paragraph& p, size_t begin, size_t end);
    void Wrap(const Paragraph& p, int maxWidth, TextBlock& out);
    void AddLine(const Paragraph& p, size_t begin, size_t end, std::vector<TextLine>& out);

    FontSet& fonts_;
    int px_;
    bool bold_;
    bool used_[kFontFaceCount] = {};
    std::u32string missing_;
};

}  // namespace eng
