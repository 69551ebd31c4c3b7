// The engine demo screen's first frame as a hand-written SDL program would draw it, headless: SDL
// video and audio started the way the game starts them, the screen's pictures loaded with
// SDL_image, its texts rendered with SDL_ttf (a font chosen per line), everything drawn once and a
// pixel read back. It prints the time from the program's start to that frame, as the game's
// --stats does, for bench/run to set beside the engine's.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Wall-clock time, not the steady clock, because the start may come from another process through
// BENCH_T0 and both need the same epoch.
double EpochMs() {
    return std::chrono::duration<double, std::milli>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Set before main() runs, and the starting point when BENCH_T0 is absent; it cannot include the
// time spent loading the program.
const double kStart = EpochMs();

// Returns the first folder's copy that opens for reading, HF_FONT_DIR ahead of the system folders.
// If none has the font, the bare name goes back, and SDL_ttf then looks for it in the working
// directory.
std::string FontPath(const char* name) {
    // The cast gives the list one element type; getenv returns a plain char pointer, which would
    // not match the literals. An unset variable is null and is skipped below.
    for (const char* dir :
         {static_cast<const char*>(std::getenv("HF_FONT_DIR")), "/usr/share/fonts/truetype/dejavu",
          "/usr/share/fonts/truetype/wqy", "/usr/share/fonts/truetype/tlwg"}) {
        if (!dir) continue;
        std::string p = std::string(dir) + "/" + name;
        if (FILE* f = std::fopen(p.c_str(), "rb")) {
            std::fclose(f);
            return p;
        }
    }
    return name;
}

struct Line {
    const char* text;
    int font;  // 0 Latin, 1 CJK, 2 Thai
    float y;
};

}  // namespace

int main() {
    const char* t0 = std::getenv("BENCH_T0");
    // BENCH_T0 must be in milliseconds since the epoch, as EpochMs() gives.
    const double start = t0 ? std::strtod(t0, nullptr) : kStart;
    // Must come before SDL_Init, which picks the driver. Offscreen needs no display; a driver
    // named in the environment is left to win.
    if (!std::getenv("SDL_VIDEODRIVER")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "SDL video: %s\n", SDL_GetError());
        return 1;
    }
    // The context's attributes take effect only on windows created after them.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_Window* window = SDL_CreateWindow("first frame", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1080,
                                          1920, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengles2");
    // SDL reads this hint as each texture is created, so it has to be set before the pictures and
    // texts are made.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    // A failed window leaves the renderer null too, so one check covers both.
    SDL_Renderer* r = window ? SDL_CreateRenderer(window, -1, 0) : nullptr;
    if (!r) {
        std::fprintf(stderr, "SDL renderer: %s\n", SDL_GetError());
        return 1;
    }
    // The game's device: 22.05 kHz stereo; without a device the program goes on silent.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
        SDL_AudioSpec want{}, got{};
        want.freq = 22050;
        want.format = AUDIO_S16SYS;
        want.channels = 2;
        want.samples = 1024;
        // SDL expects the callback to fill the whole buffer; zeros are silence in signed 16-bit
        // samples.
        want.callback = [](void*, Uint8* out, int len) { SDL_memset(out, 0, static_cast<size_t>(len)); };
        // No changes to the format are allowed, so SDL converts if the hardware differs. Devices
        // open paused, and the call below starts this one.
        if (SDL_AudioDeviceID dev = SDL_OpenAudioDevice(nullptr, 0, &want, &got, 0))
            SDL_PauseAudioDevice(dev, 0);
    }
    const std::string art = std::string(HF_SOURCE_CONTENT_DIR) + "/Art/Demo/";
    // Loads a picture into a texture, or gives null if it can't. Drawing a null texture fails
    // without stopping the program, so a missing picture leaves a gap in the frame.
    auto picture = [&](const char* name) {
        SDL_Surface* s = IMG_Load((art + name).c_str());
        SDL_Texture* t = s ? SDL_CreateTextureFromSurface(r, s) : nullptr;
        if (s) SDL_FreeSurface(s);
        return t;
    };
    SDL_Texture* panel = picture("panel.svg");
    SDL_Texture* button = picture("button.svg");
    SDL_Texture* ring = picture("ring.svg");
    SDL_Texture* landscape = picture("landscape.svg");

    TTF_Init();
    // A font that does not open is null here, and the text helper then leaves out its lines.
    TTF_Font* fonts[3] = {TTF_OpenFont(FontPath("DejaVuSans.ttf").c_str(), 40),
                          TTF_OpenFont(FontPath("wqy-microhei.ttc").c_str(), 40),
                          TTF_OpenFont(FontPath("Loma.ttf").c_str(), 40)};
    TTF_Font* bold = TTF_OpenFont(FontPath("DejaVuSans-Bold.ttf").c_str(), 68);
    // The texts are UTF-8 bytes in escapes. A literal is split where the next letter is itself a
    // hex digit, as before the "c" of the Vietnamese line, or the escape would swallow it. The
    // lines sit 62 pixels apart.
    const Line lines[] = {
        {"Find the hidden items!", 0, 200},
        {"T\xC3\xACm nh\xE1\xBB\xAF"
         "ng \xC4\x91\xE1\xBB\x93 v\xE1\xBA\xADt \xC4\x91\xC6\xB0\xE1\xBB\xA3"
         "c gi\xE1\xBA\xA5u k\xC3\xADn!",
         0, 262},
        {"\xE6\x89\xBE\xE5\x87\xBA\xE9\x9A\x90\xE8\x97\x8F\xE7\x9A\x84\xE7\x89\xA9\xE5\x93\x81\xEF\xBC\x81",
         1, 324},
        {"\xE6\x89\xBE\xE5\x87\xBA\xE9\x9A\xB1\xE8\x97\x8F\xE7\x9A\x84\xE7\x89\xA9\xE5\x93\x81\xEF\xBC\x81",
         1, 386},
        {"\xE9\x9A\xA0\xE3\x81\x95\xE3\x82\x8C\xE3\x81\x9F\xE3\x82\xA2\xE3\x82\xA4\xE3\x83\x86\xE3\x83\xA0"
         "\xE3\x82\x92\xE8\xA6\x8B\xE3\x81\xA4\xE3\x81\x91\xE3\x82\x88\xE3\x81\x86\xEF\xBC\x81",
         1, 448},
        {"\xEC\x88\xA8\xEA\xB2\xA8\xEC\xA7\x84 \xEB\xAC\xBC\xEA\xB1\xB4\xEC\x9D\x84 "
         "\xEC\xB0\xBE\xEC\x95\x84\xEB\xB3\xB4\xEC\x84\xB8\xEC\x9A\x94!",
         1, 510},
        {"\xC2\xA1"
         "Encuentra los objetos ocultos!",
         0, 572},
        {"Temukan benda-benda tersembunyi!", 0, 634},
        {"Finde die versteckten Gegenst\xC3\xA4nde!", 0, 696},
        {"Trouvez les objets cach\xC3\xA9s !", 0, 758},
        {"\xE0\xB8\x84\xE0\xB9\x89\xE0\xB8\x99\xE0\xB8\xAB\xE0\xB8\xB2\xE0\xB8\xAA\xE0\xB8\xB4\xE0\xB9\x88"
         "\xE0\xB8\x87\xE0\xB8\x82\xE0\xB8\xAD\xE0\xB8\x87\xE0\xB8\x97\xE0\xB8\xB5\xE0\xB9\x88\xE0\xB8\x8B"
         "\xE0\xB9\x88\xE0\xB8\xAD\xE0\xB8\x99\xE0\xB8\xAD\xE0\xB8\xA2\xE0\xB8\xB9\xE0\xB9\x88\xE0\xB9\x83"
         "\xE0\xB8\x99\xE0\xB8\xA0\xE0\xB8\xB2\xE0\xB8\x9E\xE0\xB9\x83\xE0\xB8\xAB\xE0\xB9\x89\xE0\xB8\x84"
         "\xE0\xB8\xA3\xE0\xB8\x9A\xE0\xB8\x97\xE0\xB8\xB8\xE0\xB8\x81\xE0\xB8\x8A\xE0\xB8\xB4\xE0\xB9\x89"
         "\xE0\xB8\x99\xE0\xB8\x81\xE0\xB9\x88\xE0\xB8\xAD\xE0\xB8\x99\xE0\xB8\x97\xE0\xB8\xB5\xE0\xB9\x88"
         "\xE0\xB9\x80\xE0\xB8\xA7\xE0\xB8\xA5\xE0\xB8\xB2\xE0\xB8\x88\xE0\xB8\xB0\xE0\xB8\xAB\xE0\xB8\xA1"
         "\xE0\xB8\x94\xE0\xB8\xA5\xE0\xB8\x87\x20\xE0\xB9\x81\xE0\xB8\xA5\xE0\xB9\x89\xE0\xB8\xA7\xE0\xB9"
         "\x84\xE0\xB8\x9B\xE0\xB8\x94\xE0\xB9\x88\xE0\xB8\xB2\xE0\xB8\x99\xE0\xB8\x95\xE0\xB9\x88\xE0\xB8"
         "\xAD\xE0\xB9\x84\xE0\xB8\x9B",
         2, 820}};
    std::vector<std::pair<SDL_Texture*, SDL_Rect>> texts;
    // Renders a string at once but only queues its texture, to be drawn over everything else at
    // the end. cx is the middle and y the top: a text 300 wide at cx 540 starts at x = 390.
    auto text = [&](TTF_Font* f, const char* s, float cx, float y, SDL_Color color = {60, 50, 40, 255}) {
        // Lines wider than the panel's text box wrap, as the Thai one does.
        SDL_Surface* surf = f ? TTF_RenderUTF8_Blended_Wrapped(f, s, color, 900) : nullptr;
        if (!surf) return;
        SDL_Texture* t = SDL_CreateTextureFromSurface(r, surf);
        texts.push_back({t, {static_cast<int>(cx - surf->w / 2.0f), static_cast<int>(y), surf->w, surf->h}});
        SDL_FreeSurface(surf);
    };
    text(bold, "Engine demo", 540, 50, {255, 255, 255, 255});
    for (const Line& l : lines) text(fonts[l.font], l.text, 540, l.y);
    text(bold, "Tap me", 690, 1130, {255, 255, 255, 255});
    char number[4];
    for (int i = 0; i < 6; ++i) {
        std::snprintf(number, sizeof number, "%d", i + 1);
        // Each number is centred on its card: the cards start at 60 + i * 180 and are 160 wide, so
        // their middles are at 140 + i * 180.
        text(fonts[0], number, 140 + i * 180.0f, 1390);
    }

    SDL_SetRenderDrawColor(r, 0x1d, 0x25, 0x40, 255);
    SDL_RenderClear(r);
    // The panel is nine slices of its 96 px picture: corners kept, edges and middle stretched.
    const int border = 36, side = 96;
    // The cuts fall at 0, 36, 60 and 96 in the picture and at 40, 76, 1004 and 1040 across the
    // screen, so corners copy at 36 by 36 while the 24 pixel middle stretches to 928. The cuts are
    // in texture pixels, so side has to match the size the panel loads at.
    const int xs[4] = {0, border, side - border, side}, ys[4] = {0, border, side - border, side};
    const int dx[4] = {40, 40 + border, 1040 - border, 1040},
              dy[4] = {160, 160 + border, 1006 - border, 1006};
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            SDL_Rect from{xs[col], ys[row], xs[col + 1] - xs[col], ys[row + 1] - ys[row]};
            SDL_Rect to{dx[col], dy[row], dx[col + 1] - dx[col], dy[row + 1] - dy[row]};
            SDL_RenderCopy(r, panel, &from, &to);
        }
    // The button's middle is 430 + 260 = 690, the x its label is centred on.
    SDL_Rect ringRect{90, 1056, 240, 240}, buttonRect{430, 1086, 520, 180};
    SDL_RenderCopy(r, ring, nullptr, &ringRect);
    SDL_RenderCopy(r, button, nullptr, &buttonRect);
    SDL_SetRenderDrawColor(r, 0x2c, 0x36, 0x59, 255);
    SDL_Rect scroll{40, 1336, 1000, 180};
    SDL_RenderFillRect(r, &scroll);
    for (int i = 0; i < 6; ++i) {
        // Runs from (200, 100, 90) to (100, 200, 90) over the six cards, within a byte throughout.
        SDL_SetRenderDrawColor(r, static_cast<Uint8>(200 - i * 20), static_cast<Uint8>(100 + i * 20), 90,
                               255);
        SDL_Rect card{60 + i * 180, 1356, 160, 140};
        SDL_RenderFillRect(r, &card);
    }
    SDL_Rect pictureClip{40, 1546, 1000, 334};
    SDL_RenderSetClipRect(r, &pictureClip);
    // Larger than the clip and centred on it, both around (540, 1713), so the landscape's edges
    // are cut off evenly.
    SDL_Rect scene{-260, 1313, 1600, 800};
    SDL_RenderCopy(r, landscape, nullptr, &scene);
    // Without this reset the texts drawn next would be clipped to the landscape's box.
    SDL_RenderSetClipRect(r, nullptr);
    for (auto& [t, rect] : texts) SDL_RenderCopy(r, t, nullptr, &rect);
    Uint8 pixel[4];
    SDL_Rect one{0, 0, 1, 1};
    // Reading a pixel makes SDL send its batched draws and wait for the result, so the time covers
    // the finished frame. It comes before the present, after which the back buffer's contents are
    // not guaranteed. The pitch of 4 is one RGBA pixel.
    SDL_RenderReadPixels(r, &one, SDL_PIXELFORMAT_RGBA32, pixel, 4);
    SDL_RenderPresent(r);
    std::printf("first_frame_ms %.1f\n", EpochMs() - start);
    // _Exit does not flush the standard streams, so the figure would be lost in a pipe without
    // this.
    std::fflush(stdout);
    // Exit at once, as the game's timed run stops after its frame.
    std::_Exit(0);
}
