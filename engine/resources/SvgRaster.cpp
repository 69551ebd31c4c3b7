#include "engine/resources/SvgRaster.h"

#include <SDL.h>
#include <SDL_image.h>

#include <charconv>
#include <cstdio>
#include <cstring>

#include "engine/core/FloatChars.h"
#include "engine/resources/ContentHash.h"

namespace eng {

namespace {

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// A length in pixels ("32", "32px"); other units and percentages are not a size we can use.
bool ParseLength(std::string_view s, float& out) {
    while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
    if (s.ends_with("px")) s.remove_suffix(2);
    auto [end, ec] = FromChars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size() && out > 0;
}

bool ParseViewBox(std::string_view s, Rect& out) {
    float v[4];
    const char* p = s.data();
    const char* end = s.data() + s.size();
    for (float& f : v) {
        while (p < end && (IsSpace(*p) || *p == ',')) ++p;
        auto [next, ec] = FromChars(p, end, f);
        if (ec != std::errc()) return false;
        p = next;
    }
    out = {v[0], v[1], v[2], v[3]};
    return v[2] > 0 && v[3] > 0;
}

// Where the root element's "<svg" starts, skipping the prolog, comments and doctype; npos if none.
size_t FindRoot(std::string_view t) {
    size_t i = 0;
    while ((i = t.find('<', i)) != std::string_view::npos) {
        std::string_view rest = t.substr(i);
        if (rest.starts_with("<!--")) {
            size_t e = t.find("-->", i + 4);
            if (e == std::string_view::npos) return e;
            i = e + 3;
        } else if (rest.starts_with("<?") || rest.starts_with("<!")) {
            size_t e = t.find('>', i);
            if (e == std::string_view::npos) return e;
            i = e + 1;
        } else {
            bool svg = rest.size() > 4 && rest.starts_with("<svg") &&
                       (IsSpace(rest[4]) || rest[4] == '>' || rest[4] == '/');
            return svg ? i : std::string_view::npos;
        }
    }
    return i;
}

std::string Num(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.9g", v);
    return buf;
}

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};

}  // namespace

std::shared_ptr<const SvgRaster> SvgRaster::Parse(std::string_view text, std::string& error) {
    size_t root = FindRoot(text);
    if (root == std::string_view::npos) {
        error = "no <svg> root element";
        return nullptr;
    }
    auto svg = std::make_shared<SvgRaster>();
    svg->contentHash_ = ContentHash(text);
    svg->head_ = std::string(text.substr(0, root + 4));
    float width = 0, height = 0;
    bool hasW = false, hasH = false, hasBox = false;
    size_t i = root + 4;
    while (true) {
        while (i < text.size() && IsSpace(text[i])) ++i;
        if (i >= text.size()) {
            error = "the <svg> tag does not end";
            return nullptr;
        }
        if (text[i] == '>' || text[i] == '/') break;
        size_t nameStart = i;
        while (i < text.size() && text[i] != '=' && !IsSpace(text[i]) && text[i] != '>') ++i;
        std::string_view name = text.substr(nameStart, i - nameStart);
        while (i < text.size() && IsSpace(text[i])) ++i;
        if (i + 1 >= text.size() || text[i] != '=') {
            error = "bad attribute '" + std::string(name) + "' in the <svg> tag";
            return nullptr;
        }
        ++i;
        while (i < text.size() && IsSpace(text[i])) ++i;
        char quote = i < text.size() ? text[i] : 0;
        size_t close = quote == '"' || quote == '\'' ? text.find(quote, i + 1) : std::string_view::npos;
        if (close == std::string_view::npos) {
            error = "unquoted or unterminated attribute '" + std::string(name) + "' in the <svg> tag";
            return nullptr;
        }
        std::string_view value = text.substr(i + 1, close - i - 1);
        i = close + 1;
        if (name == "width") {
            hasW = ParseLength(value, width);
        } else if (name == "height") {
            hasH = ParseLength(value, height);
        } else if (name == "viewBox") {
            hasBox = ParseViewBox(value, svg->viewBox_);
        } else if (name != "preserveAspectRatio") {
            svg->attrs_ += ' ';
            svg->attrs_ += text.substr(nameStart, i - nameStart);
        }
    }
    svg->tail_ = std::string(text.substr(i));
    if (!hasBox && !(hasW && hasH)) {
        error = "the <svg> root has neither a viewBox nor a width and height in pixels";
        return nullptr;
    }
    if (!hasBox) svg->viewBox_ = {0, 0, width, height};
    svg->size_ = {hasW ? width : svg->viewBox_.width, hasH ? height : svg->viewBox_.height};
    return svg;
}

bool SvgRaster::Rasterise(int levelW, int levelH, int x, int y, int w, int h, std::vector<uint8_t>& rgba,
                          std::string& error) const {
    if (levelW <= 0 || levelH <= 0 || w <= 0 || h <= 0 || x < 0 || y < 0 || x + w > levelW ||
        y + h > levelH) {
        error = "bad region " + std::to_string(w) + "x" + std::to_string(h) + "+" + std::to_string(x) + "+" +
                std::to_string(y) + " of " + std::to_string(levelW) + "x" + std::to_string(levelH);
        return false;
    }
    double ux = viewBox_.width / levelW, uy = viewBox_.height / levelH;  // user units per pixel
    std::string text = head_ + attrs_ + " width=\"" + std::to_string(w) + "\" height=\"" + std::to_string(h) +
                       "\" viewBox=\"" + Num(viewBox_.x + x * ux) + " " + Num(viewBox_.y + y * uy) + " " +
                       Num(w * ux) + " " + Num(h * uy) + "\" preserveAspectRatio=\"none\"" + tail_;
    SDL_RWops* rw = SDL_RWFromConstMem(text.data(), static_cast<int>(text.size()));
    if (!rw) {
        error = std::string("cannot read the text: ") + SDL_GetError();
        return false;
    }
    std::unique_ptr<SDL_Surface, SurfaceDeleter> s(IMG_LoadSizedSVG_RW(rw, w, h));
    SDL_RWclose(rw);
    if (!s) {
        error = std::string("cannot rasterise: ") + IMG_GetError();
        return false;
    }
    if (s->format->format != SDL_PIXELFORMAT_RGBA32) {
        s.reset(SDL_ConvertSurfaceFormat(s.get(), SDL_PIXELFORMAT_RGBA32, 0));
        if (!s) {
            error = std::string("cannot convert to RGBA: ") + SDL_GetError();
            return false;
        }
    }
    if (s->w < w || s->h < h) {
        error = "the rasteriser made " + std::to_string(s->w) + "x" + std::to_string(s->h) + " pixels, not " +
                std::to_string(w) + "x" + std::to_string(h);
        return false;
    }
    rgba.resize(static_cast<size_t>(w) * h * 4);
    const auto* src = static_cast<const uint8_t*>(s->pixels);
    for (int row = 0; row < h; ++row)
        std::memcpy(rgba.data() + static_cast<size_t>(row) * w * 4,
                    src + static_cast<ptrdiff_t>(row) * s->pitch, static_cast<size_t>(w) * 4);
    return true;
}

}  // namespace eng
