#include "engine/render/FontSet.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/platform/ContentPacks.h"
#include "engine/render/CharClass.h"

namespace eng {
namespace {

constexpr const char* kRegular[kFontFaceCount] = {"DejaVuSans.ttf", "wqy-microhei.ttc", "Loma.ttf"};
// WenQuanYi has no bold file; its bold is synthesised.
constexpr const char* kBold[kFontFaceCount] = {"DejaVuSans-Bold.ttf", nullptr, "Loma-Bold.ttf"};
constexpr const char* kFaceName[kFontFaceCount] = {"DejaVu Sans", "WenQuanYi Micro Hei", "Loma"};
// Too many sizes open at once (best fit tries many) would hold a lot of FreeType memory.
constexpr size_t kMaxOpenFonts = 48;

void Search(const std::filesystem::path& root, const char* const* names, int count, std::string* found) {
    std::error_code ec;
    if (!std::filesystem::is_directory(root, ec)) return;
    auto it = std::filesystem::recursive_directory_iterator(
        root, std::filesystem::directory_options::skip_permission_denied, ec);
    for (; !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        const std::string name = it->path().filename().string();
        for (int i = 0; i < count; ++i)
            if (names[i] && found[i].empty() && name == names[i]) found[i] = it->path().string();
    }
}

// Where a font file comes to when it is still on its way (the browser's packages); empty when it
// is not coming.
std::string ComingFile(const char* name) {
    const char* dir = std::getenv("HF_FONT_DIR");
    if (!name || !dir || !*dir) return {};
    std::string path = std::string(dir) + "/" + name;
    return ContentPacks::Coming(path) ? path : std::string();
}

std::mutex& LocateMutex() {
    static std::mutex mutex;
    return mutex;
}

// ContentPacks::Placed() when the files were last looked at.
std::atomic<int> gSearchedAt{-1};

std::atomic<int>& FontsVersion() {
    static std::atomic<int> version{0};
    return version;
}

}  // namespace

int FontSet::Version() {
    // New downloads in place: a missing font may be among them (looked at here, not only when a
    // text is laid out again, which is what a new version asks for).
    if (ContentPacks::Placed() != gSearchedAt.load(std::memory_order_relaxed)) Locate();
    return FontsVersion().load(std::memory_order_relaxed);
}

const FontSet::Files& FontSet::Locate() {
    static Files files;
    static bool searched = false;
    static int placed = 0;  // ContentPacks::Placed() at the last search
    std::lock_guard lock(LocateMutex());
    const int now = ContentPacks::Placed();
    if (searched && now == placed) return files;
    auto complete = [] {
        for (int i = 0; i < kFontFaceCount; ++i)
            if (files.regular[i].empty() || (kBold[i] && files.bold[i].empty())) return false;
        return true;
    };
    // A file that was missing may have arrived since: only then is the search made again.
    const bool first = !searched;
    searched = true;
    placed = now;
    gSearchedAt.store(now, std::memory_order_relaxed);
    if (!first && complete()) return files;
    std::string regular[kFontFaceCount], bold[kFontFaceCount];
    for (const char* dir : {static_cast<const char*>(std::getenv("HF_FONT_DIR")), "/usr/share/fonts"}) {
        if (!dir || !*dir) continue;
        Search(dir, kRegular, kFontFaceCount, regular);
        Search(dir, kBold, kFontFaceCount, bold);
    }
    bool changed = false;
    for (int i = 0; i < kFontFaceCount; ++i) {
        if (first && regular[i].empty()) {
            if (!ComingFile(kRegular[i]).empty())
                Log::Info(std::string("TextRaster: font file ") + kRegular[i] + " is on its way");
            else
                Log::Error(std::string("TextRaster: font file ") + kRegular[i] +
                           " not found under HF_FONT_DIR or /usr/share/fonts");
        } else if (first && kBold[i] && bold[i].empty() && ComingFile(kBold[i]).empty()) {
            Log::Error(std::string("TextRaster: font file ") + kBold[i] + " not found; bold is synthesised");
        }
        if (!first && files.regular[i].empty() && !regular[i].empty())
            Log::Info(std::string("TextRaster: font file ") + kRegular[i] + " arrived: " + regular[i]);
        changed = changed || files.regular[i] != regular[i] || files.bold[i] != bold[i];
        files.regular[i] = regular[i];
        files.bold[i] = bold[i];
    }
    if (changed && !first) FontsVersion().fetch_add(1, std::memory_order_relaxed);
    return files;
}

void FontSet::Ask(FontFace face) {
    const std::string coming = ComingFile(kRegular[static_cast<int>(face)]);
    if (!coming.empty()) ContentPacks::Want(coming);
}

bool FontSet::Available(FontFace face) {
    return !Locate().regular[static_cast<int>(face)].empty();
}

_TTF_Font* FontSet::Get(FontFace face, bool bold, int pixelSize) {
    const int f = static_cast<int>(face);
    pixelSize = std::max(1, pixelSize);
    auto key = std::make_tuple(f, bold, pixelSize);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    if (failed_[f][bold]) return nullptr;
    const Files& files = Locate();
    if (files.regular[f].empty()) return nullptr;
    if (!ttfStarted_) {
        if (TTF_Init() != 0) {
            Log::Error(std::string("TextRaster: TTF_Init failed: ") + TTF_GetError());
            for (auto& row : failed_) row[0] = row[1] = true;
            return nullptr;
        }
        ttfStarted_ = true;
    }
    const bool boldFile = bold && !files.bold[f].empty();
    const std::string& path = boldFile ? files.bold[f] : files.regular[f];
    TTF_Font* font = TTF_OpenFont(path.c_str(), pixelSize);
    if (!font) {
        Log::Error("TextRaster: cannot open font " + path + ": " + TTF_GetError());
        failed_[f][bold] = true;
        return nullptr;
    }
    if (bold && !boldFile) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
    // Without HarfBuzz this fails, and Thai marks are placed by the font alone.
    harfBuzz_ = TTF_SetFontScriptName(font, "Latn") == 0;
    fonts_[key] = font;
    return font;
}

FontFace FontSet::Primary(char32_t c) {
    if (CharClass::IsThai(c)) return FontFace::Thai;
    if (CharClass::IsCjk(c)) return FontFace::Cjk;
    return FontFace::Sans;
}

FontFace FontSet::Pick(char32_t c, FontFace previous, bool hasPrevious, bool bold, int pixelSize) {
    auto provides = [&](FontFace face) {
        TTF_Font* font = Get(face, bold, pixelSize);
        return font && TTF_GlyphIsProvided32(font, c) != 0;
    };
    if (hasPrevious && CharClass::IsCombining(c) && provides(previous)) return previous;
    const FontFace primary = Primary(c);
    if (provides(primary)) return primary;
    for (int i = 0; i < kFontFaceCount; ++i)
        if (static_cast<FontFace>(i) != primary && provides(static_cast<FontFace>(i)))
            return static_cast<FontFace>(i);
    // Nobody has it: the primary face draws its missing-glyph box, or whichever face exists. A face
    // whose file is on its way is asked for: the text is drawn again when it arrives.
    if (Available(primary)) return primary;
    Ask(primary);
    for (int i = 0; i < kFontFaceCount; ++i)
        if (Available(static_cast<FontFace>(i))) return static_cast<FontFace>(i);
    return primary;
}

std::string FontSet::Report() {
    const Files& files = Locate();
    std::string out;
    for (int i = 0; i < kFontFaceCount; ++i) {
        out += std::string(kFaceName[i]) + ": " + (files.regular[i].empty() ? "missing" : files.regular[i]);
        if (!files.bold[i].empty()) out += " (bold " + files.bold[i] + ")";
        out += "\n";
    }
    // Probe shaping once a font can be opened.
    for (int i = 0; i < kFontFaceCount; ++i)
        if (Get(static_cast<FontFace>(i), false, 16)) break;
    out += std::string("HarfBuzz shaping: ") + (harfBuzz_ ? "yes" : "no") + "\n";
    return out;
}

void FontSet::Trim() {
    if (fonts_.size() < kMaxOpenFonts) return;
    for (auto& [k, font] : fonts_) TTF_CloseFont(font);
    fonts_.clear();
}

void FontSet::Close() {
    for (auto& [k, font] : fonts_) TTF_CloseFont(font);
    fonts_.clear();
    for (auto& row : failed_) row[0] = row[1] = false;
    if (ttfStarted_) TTF_Quit();
    ttfStarted_ = false;
}

}  // namespace eng
