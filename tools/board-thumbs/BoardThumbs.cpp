// board-thumbs: draws every level board headless through the game's renderer and writes
//   content/Atlas/StageList/<board>.1.png  the picture at zoom 1, scaled down (the stage list's button)
//   content/Atlas/StageList/<board>.2.png  the same, darkened and desaturated (a locked level)
//   docs/board-contact-sheet.png           all boards in level order, at thumbnail size
// With --pages DIR [CONTENT] it instead writes DIR/page<K>.png, four boards a page in level order at
// half size, and DIR/level<N>.png, each board's whole picture at zoom 1: to look boards over by eye
// (CONTENT: a content folder written by make-boards --out, in place of the repository's).
// With --luma it instead measures every emoji picture (lightness of its ink, how much of its box it
// fills, its mean colour and its coverage on a 16 x 16 grid) into tools/make-boards/emoji-luma.json,
// which make-boards uses to pick items that stand out, find lookalikes and measure what hides them.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/host/TestHost.h"
#include "engine/resources/RasterCache.h"
#include "engine/resources/Resources.h"
#include "game/GameApp.h"
#include "game/boards/FindItemsContent.h"

namespace fs = std::filesystem;

namespace {

const std::vector<int> kLevelOrder = {56, 57, 41, 19, 42, 29, 49, 50, 43, 44, 12, 15, 67, 16, 21, 17, 11, 13,
                                      14, 31, 46, 47, 48, 55, 1,  2,  3,  4,  5,  6,  7,  10, 9,  40, 51, 52,
                                      53, 8,  38, 54, 26, 27, 28, 34, 30, 32, 33, 35, 36, 37, 39, 20, 22, 68};
// The picture window on the 1080 x 1920 screen (from the top): below the HUD bar, above the strip.
constexpr int kWindowTop = 200, kWindowW = 1080, kWindowH = 1300, kScreenH = 1920;
constexpr int kThumbDiv = 4;  // 270 x 325 thumbnails
constexpr int kSheetCols = 9, kSheetDiv = 6, kSheetGap = 8;
constexpr int kMaskCells = 16;  // the emoji measure's coverage grid, cells a side
constexpr int kMeasurePx = 96;  // pictures are measured at the size the fairness test draws them

struct Image {
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    uint8_t* at(int x, int y) { return &rgba[(static_cast<size_t>(y) * w + x) * 4]; }
};

struct SurfaceFree {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceFree>;

// A screenshot file of this run's own: two runs at once (two worktrees) must not share one.
fs::path ShotFile(const std::string& what) {
    std::random_device rd;
    return fs::temp_directory_path() / (what + "-" + std::to_string(rd()) + std::to_string(rd()) + ".png");
}

SurfacePtr ToRgba(SDL_Surface* s) {
    if (!s) return nullptr;
    SurfacePtr in(s);
    return SurfacePtr(SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0));
}

bool Save(Image& img, const fs::path& file) {
    fs::create_directories(file.parent_path());
    SurfacePtr s(SDL_CreateRGBSurfaceWithFormatFrom(img.rgba.data(), img.w, img.h, 32, img.w * 4,
                                                    SDL_PIXELFORMAT_RGBA32));
    if (!s || IMG_SavePNG(s.get(), file.string().c_str()) != 0) {
        std::fprintf(stderr, "board-thumbs: cannot write %s: %s\n", file.string().c_str(), IMG_GetError());
        return false;
    }
    return true;
}

// Box filter: every output pixel is the mean of div x div input pixels.
Image Shrink(const SDL_Surface* s, int x0, int y0, int w, int h, int div) {
    Image out;
    out.w = w / div;
    out.h = h / div;
    out.rgba.resize(static_cast<size_t>(out.w) * out.h * 4);
    for (int y = 0; y < out.h; ++y)
        for (int x = 0; x < out.w; ++x) {
            int sum[4] = {0, 0, 0, 0};
            for (int dy = 0; dy < div; ++dy) {
                const uint8_t* row = static_cast<const uint8_t*>(s->pixels) +
                                     static_cast<ptrdiff_t>(y0 + y * div + dy) * s->pitch +
                                     (x0 + x * div) * 4;
                for (int dx = 0; dx < div; ++dx)
                    for (int k = 0; k < 4; ++k) sum[k] += row[dx * 4 + k];
            }
            for (int k = 0; k < 4; ++k) out.at(x, y)[k] = static_cast<uint8_t>(sum[k] / (div * div));
            out.at(x, y)[3] = 255;
        }
    return out;
}

Image Locked(const Image& in) {
    Image out = in;
    for (size_t k = 0; k < out.rgba.size(); k += 4) {
        float grey = 0.299f * in.rgba[k] + 0.587f * in.rgba[k + 1] + 0.114f * in.rgba[k + 2];
        const float tint[3] = {0.92f, 0.95f, 1.08f};  // a cool shadow over the grey
        for (int c = 0; c < 3; ++c) {
            float v = (grey * 0.85f + in.rgba[k + c] * 0.15f) * 0.42f * tint[c];
            out.rgba[k + c] = static_cast<uint8_t>(std::clamp(v, 0.0f, 255.0f));
        }
    }
    return out;
}

void HideRings(eng::GameObject* grid) {
    // The board's items hide their rings on their first frame; without them the picture is the same.
    for (int i = 0; grid && i < grid->childCount(); ++i)
        if (eng::GameObject* ring = grid->GetChild(i)->Find("imgIcon/imgCircle")) ring->SetActive(false);
}

// The board's picture window at zoom 1 on the 1080 x 1920 screen, drawn by the game.
SurfacePtr Draw(int board, const fs::path& shot) {
    eng::TestHost::Setup setup;
    setup.show = "Prefabs/FindItems/UIFindItemsLevel" + std::to_string(board);
    setup.config = game::MakeAppConfig();
    eng::TestHost host(setup);
    if (!host.ok()) {
        std::fprintf(stderr, "board-thumbs: board %d: the program did not start\n", board);
        return nullptr;
    }
    HideRings(host.Find("Content/mask/BG/trsItemInFindGrid", false));
    // Shown alone, a board has no HUD to fit its window to: hold the window where the HUD leaves it
    // on this screen (below the bar, above the strip) at zoom 1, the picture centred in it.
    eng::GameObject* content = host.Find("Content", false);
    eng::GameObject* mask = host.Find("Content/mask", false);
    eng::GameObject* picture = host.Find("Content/mask/BG", false);
    auto* fit = content ? content->GetComponent<game::FindItemsContent>() : nullptr;
    if (!fit || !mask || !picture) {
        std::fprintf(stderr, "board-thumbs: board %d: no Content/mask/BG with FindItemsContent\n", board);
        return nullptr;
    }
    fit->SetEnabled(false);
    eng::RectTransform& w = mask->transform();
    w.anchorMin = w.anchorMax = w.pivot = {0.5f, 0.5f};
    w.localScale = {1, 1, 1};
    w.sizeDelta = {static_cast<float>(kWindowW), static_cast<float>(kWindowH)};
    w.anchoredPosition = {0, kScreenH / 2.0f - (kWindowTop + kWindowH / 2.0f)};
    picture->transform().anchoredPosition = {0, 0};
    picture->transform().localScale = {1, 1, 1};
    // Pictures are drawn sharp once the raster cache has made their tiles at their size on screen:
    // until then a coarser level stands in. Frames pass until nothing is pending.
    host.Frames(2);
    for (int k = 0; k < 600 && eng::RasterCache::Instance().pendingCount() > 0; ++k) host.Frames(1);
    host.Frames(2);
    SurfacePtr frame;
    if (host.Screenshot(shot.string())) frame = ToRgba(IMG_Load(shot.string().c_str()));
    fs::remove(shot);
    if (!frame || frame->w != kWindowW || frame->h < kWindowTop + kWindowH) {
        std::fprintf(stderr, "board-thumbs: board %d: no screenshot\n", board);
        return nullptr;
    }
    return frame;
}

int Pages(const fs::path& dir) {
    fs::create_directories(dir);
    fs::path shot = ShotFile("board-pages");
    constexpr int kPerRow = 2, kPerPage = 4, kGap = 8;
    int cw = kWindowW / 2, ch = kWindowH / 2;
    int failures = 0;
    Image page;
    for (size_t level = 0; level < kLevelOrder.size(); ++level) {
        int slot = static_cast<int>(level) % kPerPage;
        if (slot == 0) {
            page.w = kPerRow * cw + (kPerRow + 1) * kGap;
            page.h = (kPerPage / kPerRow) * ch + (kPerPage / kPerRow + 1) * kGap;
            page.rgba.assign(static_cast<size_t>(page.w) * page.h * 4, 40);
        }
        SurfacePtr frame = Draw(kLevelOrder[level], shot);
        if (!frame) {
            ++failures;
        } else {
            Image full = Shrink(frame.get(), 0, kWindowTop, kWindowW, kWindowH, 1);
            if (!Save(full, dir / ("level" + std::to_string(level + 1) + ".png"))) ++failures;
            Image half = Shrink(frame.get(), 0, kWindowTop, kWindowW, kWindowH, 2);
            int ox = kGap + (slot % kPerRow) * (cw + kGap), oy = kGap + (slot / kPerRow) * (ch + kGap);
            for (int y = 0; y < half.h; ++y)
                for (int x = 0; x < half.w; ++x) std::copy_n(half.at(x, y), 4, page.at(ox + x, oy + y));
        }
        if (slot == kPerPage - 1 || level + 1 == kLevelOrder.size())
            if (!Save(page, dir / ("page" + std::to_string(level / kPerPage + 1) + ".png"))) ++failures;
    }
    return failures ? 1 : 0;
}

int Thumbs(const fs::path& root) {
    fs::path atlas = root / "content" / "Atlas" / "StageList";
    fs::create_directories(atlas);
    int tw = kWindowW / kThumbDiv, th = kWindowH / kThumbDiv;
    int sw = kWindowW / kSheetDiv, sh = kWindowH / kSheetDiv;
    int rows = (static_cast<int>(kLevelOrder.size()) + kSheetCols - 1) / kSheetCols;
    Image sheet;
    sheet.w = kSheetCols * sw + (kSheetCols + 1) * kSheetGap;
    sheet.h = rows * sh + (rows + 1) * kSheetGap;
    sheet.rgba.assign(static_cast<size_t>(sheet.w) * sheet.h * 4, 0);
    for (size_t k = 0; k < sheet.rgba.size(); k += 4)
        sheet.rgba[k] = 40, sheet.rgba[k + 1] = 32, sheet.rgba[k + 2] = 28, sheet.rgba[k + 3] = 255;
    fs::path shot = ShotFile("board-thumbs");
    int failures = 0;
    for (size_t level = 0; level < kLevelOrder.size(); ++level) {
        int board = kLevelOrder[level];
        SurfacePtr frame = Draw(board, shot);
        if (!frame) {
            ++failures;
            continue;
        }
        Image thumb = Shrink(frame.get(), 0, kWindowTop, kWindowW, kWindowH, kThumbDiv);
        Image locked = Locked(thumb);
        if (!Save(thumb, atlas / (std::to_string(board) + ".1.png")) ||
            !Save(locked, atlas / (std::to_string(board) + ".2.png")))
            ++failures;
        Image small = Shrink(frame.get(), 0, kWindowTop, kWindowW, kWindowH, kSheetDiv);
        int col = static_cast<int>(level) % kSheetCols, row = static_cast<int>(level) / kSheetCols;
        int ox = kSheetGap + col * (sw + kSheetGap), oy = kSheetGap + row * (sh + kSheetGap);
        for (int y = 0; y < small.h; ++y)
            for (int x = 0; x < small.w; ++x) std::copy_n(small.at(x, y), 4, sheet.at(ox + x, oy + y));
        std::printf("level %2zu board %2d: %dx%d thumbnail\n", level + 1, board, tw, th);
    }
    if (!Save(sheet, root / "docs" / "board-contact-sheet.png")) ++failures;
    return failures ? 1 : 0;
}

int Luma(const fs::path& root) {
    fs::path folder = root / "content" / "Art" / "Emoji";
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(folder))
        if (e.path().extension() == ".svg") files.push_back(e.path());
    std::sort(files.begin(), files.end());
    std::ofstream out(root / "tools" / "make-boards" / "emoji-luma.json");
    out << "{\n";
    for (size_t i = 0; i < files.size(); ++i) {
        SDL_RWops* rw = SDL_RWFromFile(files[i].string().c_str(), "rb");
        SurfacePtr s = rw ? ToRgba(IMG_LoadSizedSVG_RW(rw, kMeasurePx, kMeasurePx)) : nullptr;
        if (rw) SDL_RWclose(rw);
        if (!s) {
            std::fprintf(stderr, "board-thumbs: cannot draw %s\n", files[i].string().c_str());
            return 1;
        }
        double lum = 0, ink = 0, rgb[3] = {0, 0, 0};
        // The ink's coverage on a coarse grid: the outline the generator compares and the share of
        // an item that pieces drawn over it hide.
        double cells[kMaskCells * kMaskCells] = {};
        auto lin = [](double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
        for (int y = 0; y < s->h; ++y)
            for (int x = 0; x < s->w; ++x) {
                const uint8_t* p = static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * 4;
                double a = p[3] / 255.0;
                lum += a *
                       (0.2126 * lin(p[0] / 255.0) + 0.7152 * lin(p[1] / 255.0) + 0.0722 * lin(p[2] / 255.0));
                for (int k = 0; k < 3; ++k) rgb[k] += a * p[k];
                ink += a;
                cells[(y * kMaskCells / s->h) * kMaskCells + x * kMaskCells / s->w] += a;
            }
        double perCell = static_cast<double>(s->w) * s->h / (kMaskCells * kMaskCells);
        std::string mask;
        for (double c : cells)
            mask += "0123456789abcdef"[std::clamp(static_cast<int>(c / perCell * 15 + 0.5), 0, 15)];
        char line[160];
        std::snprintf(line, sizeof line, "\"%s\": [%.3f, %.3f, \"#%02x%02x%02x\", \"",
                      files[i].stem().string().c_str(), ink > 0 ? lum / ink : 0.5, ink / (s->w * s->h),
                      static_cast<unsigned>(ink > 0 ? rgb[0] / ink + 0.5 : 128),
                      static_cast<unsigned>(ink > 0 ? rgb[1] / ink + 0.5 : 128),
                      static_cast<unsigned>(ink > 0 ? rgb[2] / ink + 0.5 : 128));
        out << line << mask << "\"]" << (i + 1 < files.size() ? "," : "") << "\n";
    }
    out << "}\n";
    return out ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    fs::path root = HF_SOURCE_CONTENT_DIR;
    root = root.parent_path();
    std::string mode = argc > 1 ? argv[1] : "";
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    if (mode == "--luma") return Luma(root);
    if (mode == "--pages") {
        if (argc < 3) {
            std::fprintf(stderr, "board-thumbs: --pages needs a folder\n");
            return 2;
        }
        if (argc > 3) eng::Resources::SetRoot(argv[3]);
        return Pages(argv[2]);
    }
    return Thumbs(root);
}
