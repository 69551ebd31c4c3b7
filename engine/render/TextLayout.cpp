#include "engine/render/TextLayout.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/CharClass.h"
#include "engine/render/LineBreaker.h"
#include "engine/render/Utf8.h"

namespace eng {
namespace {

// Controls, joiners and variation selectors draw nothing, so no font needs a glyph for them.
bool Invisible(char32_t c) {
    return c < 0x20 || (c >= 0x7f && c < 0xa0) || (c >= 0x200b && c <= 0x200f) || c == 0x2060 ||
           (c >= 0xfe00 && c <= 0xfe0f) || c == 0xfeff;
}

}  // namespace

TextLayout::Paragraph TextLayout::Prepare(std::u32string_view text) {
    Paragraph p{text, {}, {}};
    p.faces.resize(text.size());
    p.scripts.resize(text.size());
    const char* script = nullptr;
    for (size_t i = 0; i < text.size(); ++i) {
        p.faces[i] = fonts_.Pick(text[i], i ? p.faces[i - 1] : FontFace::Sans, i > 0, bold_, px_);
        if (!Invisible(text[i]) && missing_.find(text[i]) == std::u32string::npos) {
            TTF_Font* font = fonts_.Get(p.faces[i], bold_, px_);
            if (!font || !TTF_GlyphIsProvided32(font, text[i])) missing_.push_back(text[i]);
        }
        // Neutral characters (spaces, digits, marks) take the script around them.
        if (const char* s = CharClass::ScriptTag(text[i])) script = s;
        p.scripts[i] = script;
    }
    // Leading neutral characters take the first real script.
    const char* first = nullptr;
    for (const char* s : p.scripts)
        if ((first = s)) break;
    for (size_t i = 0; i < text.size() && !p.scripts[i]; ++i) p.scripts[i] = first;
    return p;
}

std::vector<TextRun> TextLayout::Runs(const Paragraph& p, size_t begin, size_t end) {
    std::vector<TextRun> runs;
    for (size_t i = begin; i < end;) {
        size_t j = i + 1;
        while (j < end && p.faces[j] == p.faces[i] && p.scripts[j] == p.scripts[i]) ++j;
        TextRun run{p.faces[i], p.scripts[i], Utf8::Encode(p.text.substr(i, j - i)), 0};
        if (TTF_Font* font = fonts_.Get(run.face, bold_, px_)) {
            used_[static_cast<int>(run.face)] = true;
            if (run.script) TTF_SetFontScriptName(font, run.script);
            int w = 0, h = 0;
            if (TTF_SizeUTF8(font, run.utf8.c_str(), &w, &h) == 0) run.width = w;
        }
        runs.push_back(std::move(run));
        i = j;
    }
    return runs;
}

int TextLayout::Width(const Paragraph& p, size_t begin, size_t end) {
    int w = 0;
    for (const TextRun& r : Runs(p, begin, end)) w += r.width;
    return w;
}

void TextLayout::AddLine(const Paragraph& p, size_t begin, size_t end, std::vector<TextLine>& out) {
    TextLine line;
    line.text = std::u32string(p.text.substr(begin, end - begin));
    line.runs = Runs(p, begin, end);
    for (const TextRun& r : line.runs) line.width += r.width;
    out.push_back(std::move(line));
}

void TextLayout::Wrap(const Paragraph& p, int maxWidth, TextBlock& block) {
    std::vector<TextLine>& out = block.lines;
    const size_t n = p.text.size();
    if (maxWidth <= 0 || n == 0) {
        AddLine(p, 0, n, out);
        return;
    }
    const std::vector<bool> opp = LineBreaker::Opportunities(p.text);
    // Spaces where a line breaks are dropped.
    auto trim = [&](size_t begin, size_t end) {
        while (end > begin && CharClass::IsSpace(p.text[end - 1])) --end;
        return end;
    };
    size_t start = 0;
    while (start < n) {
        size_t fit = start;  // furthest break (or the end) whose line fits
        for (size_t e = start + 1; e <= n; ++e) {
            if (e < n && !opp[e]) continue;
            const size_t end = trim(start, e);
            if (end == start) continue;  // leading spaces belong to the first word
            if (Width(p, start, end) > maxWidth) break;
            fit = e;
        }
        if (fit == n) {
            AddLine(p, start, n, out);
            return;
        }
        if (fit > start) {
            AddLine(p, start, trim(start, fit), out);
            start = fit;
            continue;
        }
        // The first word alone is too wide: break it between characters, keeping marks on
        // their base and at least one character a line.
        size_t wordEnd = start + 1;
        while (wordEnd < n && (!opp[wordEnd] || trim(start, wordEnd) == start)) ++wordEnd;
        size_t cut = start + 1;
        while (cut < wordEnd && CharClass::IsCombining(p.text[cut])) ++cut;
        for (size_t k = cut + 1; k <= wordEnd; ++k) {
            if (k < wordEnd && CharClass::IsCombining(p.text[k])) continue;
            if (Width(p, start, k) > maxWidth) break;
            cut = k;
        }
        AddLine(p, start, trim(start, cut), out);
        block.brokeWord = true;
        start = cut;
        if (trim(start, wordEnd) == start) start = wordEnd;  // only spaces were left of the word
    }
}

TextBlock TextLayout::Layout(std::u32string_view text, int maxWidth, float lineSpacing) {
    TextBlock block;
    std::fill(std::begin(used_), std::end(used_), false);
    missing_.clear();
    size_t start = 0;
    for (;;) {
        size_t nl = text.find(U'\n', start);
        std::u32string_view para = text.substr(start, nl == std::u32string_view::npos ? nl : nl - start);
        if (!para.empty() && para.back() == U'\r') para.remove_suffix(1);
        Wrap(Prepare(para), maxWidth, block);
        if (nl == std::u32string_view::npos) break;
        start = nl + 1;
    }
    // Metrics from the faces the text uses (the base face when it uses none), so a line of Latin
    // is not as tall as one of Thai.
    bool any = std::find(std::begin(used_), std::end(used_), true) != std::end(used_);
    int skip = 0, ascent = 0, descent = 0;
    for (int i = 0; i < kFontFaceCount; ++i) {
        if (any ? !used_[i] : i != 0) continue;
        TTF_Font* font = fonts_.Get(static_cast<FontFace>(i), bold_, px_);
        if (!font && !any) {
            for (int k = 1; k < kFontFaceCount && !font; ++k)
                font = fonts_.Get(static_cast<FontFace>(k), bold_, px_);
        }
        if (!font) continue;
        block.ok = true;
        skip = std::max(skip, TTF_FontLineSkip(font));
        ascent = std::max(ascent, TTF_FontAscent(font));
        descent = std::max(descent, -TTF_FontDescent(font));
    }
    block.missing = missing_;
    if (!block.ok) {
        Log::Error("TextLayout: no font could be opened; text is not drawn");
        return block;
    }
    block.lineHeight = std::max(1, static_cast<int>(std::lround(skip * std::max(0.f, lineSpacing))));
    block.ascent = ascent;
    for (const TextLine& l : block.lines) block.width = std::max(block.width, l.width);
    block.height = static_cast<int>(block.lines.size() - 1) * block.lineHeight + ascent + descent;
    return block;
}

}  // namespace eng
