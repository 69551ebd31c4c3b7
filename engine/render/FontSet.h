#pragma once
// The text fonts: finds the files (HF_FONT_DIR first, then /usr/share/fonts; again when new files
// arrive and one was missing), opens each face
// per pixel size on demand and picks a face per character (the script's own, then any that has
// the glyph).
#include <array>
#include <map>
#include <string>
#include <tuple>

struct _TTF_Font;

namespace eng {

enum class FontFace { Sans = 0, Cjk = 1, Thai = 2 };
constexpr int kFontFaceCount = 3;

class FontSet {
public:
    FontSet() = default;
    ~FontSet() { Close(); }
    FontSet(const FontSet&) = delete;
    FontSet& operator=(const FontSet&) = delete;

    // The face at a pixel size, opened on first use; null when its file is missing (logged once).
    _TTF_Font* Get(FontFace face, bool bold, int pixelSize);
    bool Available(FontFace face);
    // The script's own face for a character.
    static FontFace Primary(char32_t c);
    // The face to draw c with: a combining mark stays with `previous` when it can; otherwise the
    // primary face, then the others, whichever provides the glyph.
    FontFace Pick(char32_t c, FontFace previous, bool hasPrevious, bool bold, int pixelSize);
    // Whether SDL_ttf shapes with HarfBuzz (script per run works), known after the first Get.
    bool harfBuzz() const { return harfBuzz_; }
    std::string Report();
    // Counts the times a font file arrived after the first search (the browser's packages): text
    // drawn before with a stand-in face is drawn again.
    static int Version();
    // Closes the fonts when many sizes are open; call only while no font pointer is held.
    void Trim();
    // Closes every font (the file paths stay known).
    void Close();

private:
    struct Files {
        std::array<std::string, kFontFaceCount> regular, bold;
    };
    // The files found; searched again when a missing one may have arrived.
    static const Files& Locate();
    // Starts the download of a face's file that is on its way.
    static void Ask(FontFace face);

    std::map<std::tuple<int, bool, int>, _TTF_Font*> fonts_;
    bool ttfStarted_ = false;
    bool harfBuzz_ = false;
    bool failed_[kFontFaceCount][2] = {};  // an open failed: logged, not retried
};

}  // namespace eng
