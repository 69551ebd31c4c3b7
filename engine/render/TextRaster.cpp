#include "engine/render/TextRaster.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/FontSet.h"
#include "engine/render/LineBreaker.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextLayout.h"
#include "engine/render/Utf8.h"

namespace eng::TextRaster {
namespace {

std::mutex gMutex;

FontSet& Fonts() {
    static FontSet fonts;
    return fonts;
}

int PixelSize(int fontSize, float scale) {
    return std::max(1, static_cast<int>(std::lround(fontSize * scale)));
}

// 0, 0.5, 1 for left / centre / right and upper / middle / lower.
float HorizontalFactor(TextAnchor a) {
    return (static_cast<int>(a) % 3) * 0.5f;
}
float VerticalFactor(TextAnchor a) {
    return (static_cast<int>(a) / 3) * 0.5f;
}

// Glyphs are white; only alpha is composed ("over"), so edges never darken under filtering.
void BlitAlpha(SDL_Surface* src, int dx, int dy, std::vector<uint8_t>& dst, int dw, int dh) {
    SDL_Surface* s = src;
    if (src->format->format != SDL_PIXELFORMAT_ARGB8888)
        s = SDL_ConvertSurfaceFormat(src, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!s) {
        Log::Error(std::string("TextRaster: glyph surface conversion failed: ") + SDL_GetError());
        return;
    }
    if (SDL_MUSTLOCK(s)) SDL_LockSurface(s);
    for (int y = std::max(0, -dy); y < s->h && y + dy < dh; ++y) {
        const auto* row =
            reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
        uint8_t* out = &dst[(size_t(y + dy) * dw) * 4];
        for (int x = std::max(0, -dx); x < s->w && x + dx < dw; ++x) {
            const uint32_t a = row[x] >> 24;
            if (!a) continue;
            uint8_t& d = out[(x + dx) * 4 + 3];
            d = static_cast<uint8_t>(a + (d * (255 - a) + 127) / 255);
        }
    }
    if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
    if (s != src) SDL_FreeSurface(s);
}

TexturePtr Rasterise(FontSet& fonts, const TextBlock& block, const TextStyle& style, int px, int w, int h,
                     Renderer& renderer) {
    std::vector<uint8_t> pixels(size_t(w) * h * 4, 255);
    for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 0;
    const SDL_Color white{255, 255, 255, 255};
    const float hf = HorizontalFactor(style.alignment);
    for (size_t li = 0; li < block.lines.size(); ++li) {
        const TextLine& line = block.lines[li];
        const int baseline = static_cast<int>(li) * block.lineHeight + block.ascent;
        int x = static_cast<int>(std::lround((block.width - line.width) * hf));
        for (const TextRun& run : line.runs) {
            TTF_Font* font = fonts.Get(run.face, style.bold, px);
            if (font && run.width > 0) {
                if (run.script) TTF_SetFontScriptName(font, run.script);
                SDL_Surface* s = TTF_RenderUTF8_Blended(font, run.utf8.c_str(), white);
                if (s) {
                    BlitAlpha(s, x, baseline - TTF_FontAscent(font), pixels, w, h);
                    SDL_FreeSurface(s);
                } else {
                    Log::Error(std::string("TextRaster: TTF_RenderUTF8_Blended failed for \"") + run.utf8 +
                               "\": " + TTF_GetError());
                }
            }
            x += run.width;
        }
    }
    return renderer.CreateTexture(w, h, pixels.data(), w * 4);
}

// The text laid out for a box as Render draws it: wrapped to the box width, shrunk by best fit.
struct Laid {
    TextBlock block;
    int size = 0;
};

Laid LayOut(FontSet& fonts, const std::u32string& text, const TextStyle& style, Vec2 box, float scale) {
    const int maxWidth = style.wrap && box.x > 0 ? static_cast<int>(std::floor(box.x * scale)) : 0;
    Laid laid;
    laid.size = std::max(1, style.fontSize);
    auto layout = [&](int s) {
        return TextLayout(fonts, PixelSize(s, scale), style.bold).Layout(text, maxWidth, style.lineSpacing);
    };
    laid.block = layout(laid.size);
    if (style.bestFit && box.y > 0 && laid.block.ok) {
        // A word split between characters does not fit either: shrink before breaking words.
        auto fits = [&](const TextBlock& b) {
            return b.height <= box.y * scale + 0.5f && (box.x <= 0 || b.width <= box.x * scale + 0.5f) &&
                   !b.brokeWord;
        };
        const int floorSize = std::clamp(style.minSize, 1, laid.size);
        while (!fits(laid.block) && laid.size > floorSize) laid.block = layout(--laid.size);
    }
    return laid;
}

float CheckedScale(float scale, const char* who) {
    if (scale > 0 && std::isfinite(scale)) return scale;
    Log::Error(std::string(who) + ": bad scale " + std::to_string(scale) + "; using 1");
    return 1;
}

}  // namespace

TextImage Render(std::string_view utf8, const TextStyle& style, Vec2 box, float scale) {
    std::lock_guard lock(gMutex);
    FontSet& fonts = Fonts();
    fonts.Trim();
    scale = CheckedScale(scale, "TextRaster::Render");
    TextImage image;
    const float hf = HorizontalFactor(style.alignment), vf = VerticalFactor(style.alignment);
    const std::u32string text = Utf8::Decode(utf8);
    if (text.empty()) {
        image.placement = {box.x * hf, box.y * vf, 0, 0};
        return image;
    }
    Laid laid = LayOut(fonts, text, style, box, scale);
    const TextBlock& block = laid.block;
    const int size = laid.size;
    if (!block.ok) {
        image.placement = {box.x * hf, box.y * vf, 0, 0};
        return image;
    }
    const int px = PixelSize(size, scale);
    int w = block.width, h = block.height;
    Renderer* renderer = Renderer::Current();
    if (renderer) {
        const int limit = renderer->maxTextureSize();
        if (w > limit || h > limit) {
            Log::Error("TextRaster::Render: text of " + std::to_string(w) + "x" + std::to_string(h) +
                       " pixels cut to the texture limit " + std::to_string(limit));
            w = std::min(w, limit);
            h = std::min(h, limit);
        }
    }
    image.lines = static_cast<int>(block.lines.size());
    image.width = w;
    image.height = h;
    const float bw = w / scale, bh = h / scale;
    image.placement = {(box.x - bw) * hf, (box.y - bh) * vf, bw, bh};
    const bool anyGlyphs =
        std::any_of(block.lines.begin(), block.lines.end(), [](const TextLine& l) { return l.width > 0; });
    if (renderer && anyGlyphs && w > 0 && h > 0)
        image.texture = Rasterise(fonts, block, style, px, w, h, *renderer);
    return image;
}

TextFit Fit(std::string_view utf8, const TextStyle& style, Vec2 box, float scale) {
    std::lock_guard lock(gMutex);
    FontSet& fonts = Fonts();
    fonts.Trim();
    scale = CheckedScale(scale, "TextRaster::Fit");
    TextFit fit;
    fit.fontSize = std::max(1, style.fontSize);
    const std::u32string text = Utf8::Decode(utf8);
    if (text.empty()) return fit;
    Laid laid = LayOut(fonts, text, style, box, scale);
    if (!laid.block.ok) return fit;
    const TextBlock& b = laid.block;
    fit.fontSize = laid.size;
    fit.lines = static_cast<int>(b.lines.size());
    fit.extent = {b.width / scale, b.height / scale};
    if (!b.lines.empty()) fit.lastLineWidth = static_cast<float>(b.lines.back().width) / scale;
    fit.overflows = b.width > box.x * scale + 0.5f || b.height > box.y * scale + 0.5f;
    if (Renderer* renderer = Renderer::Current())
        fit.overflows =
            fit.overflows || b.width > renderer->maxTextureSize() || b.height > renderer->maxTextureSize();
    fit.missingGlyphs = b.missing;
    return fit;
}

Vec2 Measure(std::string_view utf8, const TextStyle& style, float maxWidth) {
    std::lock_guard lock(gMutex);
    FontSet& fonts = Fonts();
    fonts.Trim();
    const std::u32string text = Utf8::Decode(utf8);
    if (text.empty()) return {0, 0};
    const int limit = maxWidth > 0 ? std::max(1, static_cast<int>(std::floor(maxWidth))) : 0;
    TextBlock block =
        TextLayout(fonts, std::max(1, style.fontSize), style.bold).Layout(text, limit, style.lineSpacing);
    if (!block.ok) return {0, 0};
    return {static_cast<float>(block.width), static_cast<float>(block.height)};
}

int FontsVersion() {
    return FontSet::Version();
}

std::string FontReport() {
    std::lock_guard lock(gMutex);
    return Fonts().Report();
}

void Shutdown() {
    std::lock_guard lock(gMutex);
    Fonts().Close();
    LineBreaker::Shutdown();
}

}  // namespace eng::TextRaster
