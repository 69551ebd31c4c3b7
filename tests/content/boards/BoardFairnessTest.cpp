// Every level board is fair to the player: one table of rules over every board's prefab, each
// failure naming the board, the item and the rule. Pictures are measured on their real pixels
// (SVGs drawn by SDL_image), not on their rectangles.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <functional>
#include <set>
#include <sstream>

#include "tests/content/boards/BoardModel.h"
#include "tests/content/boards/BoardRaster.h"

using namespace boards;
namespace fs = std::filesystem;

namespace {

const fs::path kContent = HF_SOURCE_CONTENT_DIR;
constexpr float kPictureW = 1080, kPictureH = 1300;
constexpr float kMinClear = 0.70f;     // share of an item not hidden by clutter drawn above it
constexpr float kMinTap = 56;          // tap area side at zoom 1, design pixels
constexpr float kMinContrast = 10.0f;  // CIE L* between an item and the picture around it
constexpr float kSceneScale = 0.5f;    // the contrast check looks at the picture at half size

struct Check {
    const Board& board;
    SpriteCache& sprites;
    std::vector<std::string>& failures;
    const char* rule = "";

    void Fail(int item, const std::string& detail) {
        std::ostringstream m;
        m << "board " << board.number;
        if (item >= 0) m << ", item " << item << " (" << board.items[item].sprite << ")";
        m << ": rule '" << rule << "': " << detail;
        failures.push_back(m.str());
    }
};

std::array<std::pair<float, float>, 4> Corners(const Placed& p) {
    float a = p.rotation * 3.14159265f / 180.0f, c = std::cos(a), s = std::sin(a);
    float hw = std::abs(p.w * p.sx) / 2, hh = std::abs(p.h * p.sy) / 2;
    std::array<std::pair<float, float>, 4> out;
    const float d[4][2] = {{-hw, -hh}, {hw, -hh}, {hw, hh}, {-hw, hh}};
    for (int k = 0; k < 4; ++k) out[k] = {p.cx + c * d[k][0] - s * d[k][1], p.cy + s * d[k][0] + c * d[k][1]};
    return out;
}

// Separating axes: two rotated rectangles overlap when no edge normal of either separates them.
bool Overlap(const Placed& a, const Placed& b) {
    auto ca = Corners(a), cb = Corners(b);
    for (const auto* poly : {&ca, &cb})
        for (int k = 0; k < 2; ++k) {
            float nx = -((*poly)[k + 1].second - (*poly)[k].second),
                  ny = (*poly)[k + 1].first - (*poly)[k].first;
            auto project = [&](const auto& pts) {
                float lo = 1e9f, hi = -1e9f;
                for (const auto& [x, y] : pts)
                    lo = std::min(lo, x * nx + y * ny), hi = std::max(hi, x * nx + y * ny);
                return std::pair{lo, hi};
            };
            auto [alo, ahi] = project(ca);
            auto [blo, bhi] = project(cb);
            if (ahi <= blo || bhi <= alo) return false;
        }
    return true;
}

void Layout(Check& c) {
    for (const std::string& f : c.board.layoutFaults) c.Fail(-1, f);
    if (c.board.bgW != kPictureW || c.board.bgH != kPictureH)
        c.Fail(-1, "mask/BG should be 1080 x 1300 at zoom 1");
    if (c.board.windowH != c.board.bgH) c.Fail(-1, "the picture does not fill its window at zoom 1");
    if (c.board.items.empty()) c.Fail(-1, "no hidden items");
}

void InsidePicture(Check& c) {
    // At zoom 1 the picture fills the window, and panning is clamped to the picture: whatever is
    // inside it can be brought into view.
    for (size_t i = 0; i < c.board.items.size(); ++i)
        for (const auto& [x, y] : Corners(c.board.items[i]))
            if (x < 0 || y < 0 || x > kPictureW || y > kPictureH) {
                c.Fail(static_cast<int>(i), "reaches outside the picture");
                break;
            }
}

void NoOverlap(Check& c) {
    const auto& items = c.board.items;
    for (size_t i = 0; i < items.size(); ++i)
        for (size_t j = i + 1; j < items.size(); ++j)
            if (Overlap(items[i], items[j]))
                c.Fail(static_cast<int>(i), "overlaps item " + std::to_string(j));
}

void TapArea(Check& c) {
    for (size_t i = 0; i < c.board.items.size(); ++i) {
        const Placed& p = c.board.items[i];
        float w = std::abs(p.w * p.sx), h = std::abs(p.h * p.sy);
        if (w < kMinTap || h < kMinTap) {
            std::ostringstream m;
            m << "tap area " << w << " x " << h << " is under 56 x 56";
            c.Fail(static_cast<int>(i), m.str());
        }
    }
}

void Pictures(Check& c) {
    std::set<std::string> itemPics;
    for (size_t i = 0; i < c.board.items.size(); ++i)
        if (!itemPics.insert(c.board.items[i].sprite).second)
            c.Fail(static_cast<int>(i), "another item has the same picture");
    for (const auto* layer : {&c.board.below, &c.board.above})
        for (const Placed& p : *layer)
            if (itemPics.count(p.sprite)) c.Fail(-1, p.path + " shows an item's picture " + p.sprite);
    std::string error;
    for (const auto* layer : {&c.board.below, &c.board.items, &c.board.above})
        for (const Placed& p : *layer) {
            error.clear();
            c.sprites.Get(p.sprite, error);
            if (!error.empty()) c.Fail(-1, p.path + ": " + error);
        }
}

void Slots(Check& c) {
    const auto& slots = c.board.slotIcons;
    if (slots.size() < c.board.items.size())
        c.Fail(-1, std::to_string(slots.size()) + " slots for " + std::to_string(c.board.items.size()) +
                       " items");
    for (size_t i = 0; i < std::min(slots.size(), c.board.items.size()); ++i)
        if (slots[i] != c.board.items[i].sprite)
            c.Fail(static_cast<int>(i), "slot " + std::to_string(i) + " shows " + slots[i]);
}

void Raycasts(Check& c) {
    for (const Placed& p : c.board.images)
        if (p.raycast && !p.itemInFind) c.Fail(-1, p.path + " is a raycast target (only items may be)");
    for (size_t i = 0; i < c.board.items.size(); ++i)
        if (!c.board.items[i].raycast || !c.board.items[i].button || !c.board.items[i].itemInFind)
            c.Fail(static_cast<int>(i), "is not a tappable item (Image raycast target, Button, ItemInFind)");
}

void Uncovered(Check& c) {
    std::string error;
    for (size_t i = 0; i < c.board.items.size(); ++i) {
        const Placed& item = c.board.items[i];
        const Raster& ir = c.sprites.Get(item.sprite, error);
        float box[4];
        Bounds(item, box);
        std::vector<std::pair<const Placed*, const Raster*>> front;
        for (const Placed& p : c.board.above) {
            float b[4];
            Bounds(p, b);
            if (b[0] < box[2] && b[2] > box[0] && b[1] < box[3] && b[3] > box[1])
                front.emplace_back(&p, &c.sprites.Get(p.sprite, error));
        }
        double ink = 0, clear = 0;
        for (float y = std::floor(box[1]) + 0.5f; y < box[3]; y += 1)
            for (float x = std::floor(box[0]) + 0.5f; x < box[2]; x += 1) {
                float s[4];
                SampleAt(ir, item, x, y, s);
                if (s[3] <= 0) continue;
                float open = 1;
                for (const auto& [p, r] : front) {
                    float f[4];
                    SampleAt(*r, *p, x, y, f);
                    open *= 1 - f[3];
                }
                ink += s[3];
                clear += s[3] * open;
            }
        float share = ink > 0 ? static_cast<float>(clear / ink) : 0;
        if (share < kMinClear)
            c.Fail(static_cast<int>(i), "only " + std::to_string(static_cast<int>(share * 100)) +
                                            " % clear of clutter drawn above it (needs 70 %)");
    }
}

void Contrast(Check& c) {
    // The picture as the player sees it, without the items: backdrop, then every clutter object.
    std::string error;
    int w = static_cast<int>(kPictureW * kSceneScale), h = static_cast<int>(kPictureH * kSceneScale);
    Raster scene = DecodeSvg(kContent / (c.board.bgSprite + ".svg"), w, h, error);
    if (scene.empty() || scene.w != w || scene.h != h) {
        c.Fail(-1, "the backdrop " + c.board.bgSprite + " cannot be drawn at " + std::to_string(w) + " x " +
                       std::to_string(h) + ": " + error);
        return;
    }
    auto px = [&](int x, int y) { return &scene.rgba[(static_cast<size_t>(y) * w + x) * 4]; };
    for (const auto* layer : {&c.board.below, &c.board.above})
        for (const Placed& p : *layer) {
            const Raster& r = c.sprites.Get(p.sprite, error);
            float b[4];
            Bounds(p, b);
            for (int y = std::max(0, static_cast<int>((kPictureH - b[3]) * kSceneScale));
                 y < std::min(h, static_cast<int>((kPictureH - b[1]) * kSceneScale) + 1); ++y)
                for (int x = std::max(0, static_cast<int>(b[0] * kSceneScale));
                     x < std::min(w, static_cast<int>(b[2] * kSceneScale) + 1); ++x) {
                    float s[4];
                    SampleAt(r, p, (x + 0.5f) / kSceneScale, kPictureH - (y + 0.5f) / kSceneScale, s);
                    float* d = px(x, y);
                    for (int k = 0; k < 3; ++k) d[k] = d[k] * (1 - s[3]) + s[k] * s[3];
                }
        }
    for (size_t i = 0; i < c.board.items.size(); ++i) {
        const Placed& item = c.board.items[i];
        const Raster& ir = c.sprites.Get(item.sprite, error);
        double lum = 0, ink = 0;
        for (int y = 0; y < ir.h; ++y)
            for (int x = 0; x < ir.w; ++x) {
                const float* s = &ir.rgba[(static_cast<size_t>(y) * ir.w + x) * 4];
                lum += Luminance(s) * s[3];
                ink += s[3];
            }
        float itemL = Lightness(static_cast<float>(lum / std::max(ink, 1e-6)));
        // Around it: its box grown by 30 % of its size on every side.
        float box[4];
        Bounds(item, box);
        float grow = 0.3f * std::max(item.w, item.h);
        double around = 0;
        int count = 0;
        for (int y = std::max(0, static_cast<int>((kPictureH - box[3] - grow) * kSceneScale));
             y < std::min(h, static_cast<int>((kPictureH - box[1] + grow) * kSceneScale)); ++y)
            for (int x = std::max(0, static_cast<int>((box[0] - grow) * kSceneScale));
                 x < std::min(w, static_cast<int>((box[2] + grow) * kSceneScale)); ++x) {
                around += Luminance(px(x, y));
                ++count;
            }
        float aroundL = Lightness(static_cast<float>(around / std::max(count, 1)));
        if (std::abs(itemL - aroundL) < kMinContrast) {
            std::ostringstream m;
            m.precision(3);
            m << "lightness L* " << itemL << " against " << aroundL << " around it (needs a difference of "
              << kMinContrast << ")";
            c.Fail(static_cast<int>(i), m.str());
        }
    }
}

struct Rule {
    const char* name;
    void (*check)(Check&);
};

const Rule kRules[] = {
    {"layout", Layout},
    {"inside the picture and the pan area", InsidePicture},
    {"items do not overlap", NoOverlap},
    {"tap area at least 56 x 56", TapArea},
    {"pictures: items unique, no clutter copies an item", Pictures},
    {"slot i shows item i, slots >= items", Slots},
    {"only items take taps", Raycasts},
    {"at least 70 % of each item uncovered", Uncovered},
    {"lightness contrast", Contrast},
};

class BoardFairness : public ::testing::TestWithParam<int> {};

TEST_P(BoardFairness, EveryRuleHolds) {
    Board board = LoadBoard(GetParam(), kContent);
    SpriteCache sprites(kContent, 96);
    std::vector<std::string> failures;
    for (const Rule& rule : kRules) {
        Check c{board, sprites, failures, rule.name};
        rule.check(c);
        if (!board.layoutFaults.empty() && std::string(rule.name) == "layout") break;
    }
    for (const std::string& f : failures) ADD_FAILURE() << f;
}

INSTANTIATE_TEST_SUITE_P(AllBoards, BoardFairness, ::testing::ValuesIn(BoardNumbers()),
                         [](const auto& info) { return "Board" + std::to_string(info.param); });

TEST(Boards, OneFilePerBoardNumberAndNoOthers) {
    std::set<std::string> files, expected;
    for (const auto& e : fs::directory_iterator(kContent / "Prefabs" / "FindItems"))
        files.insert(e.path().filename());
    for (int n : BoardNumbers()) expected.insert("UIFindItemsLevel" + std::to_string(n) + ".json");
    EXPECT_EQ(files, expected);
    EXPECT_EQ(BoardNumbers().size(), 54u);
}

TEST(Boards, HarderAlongTheLevelOrder) {
    // Level 1 is gentle, the last levels hold 12 small items; no level has fewer items or more
    // room per item than the one before it.
    const auto& order = LevelOrder();
    ASSERT_EQ(order.size(), 54u);
    size_t lastItems = 0;
    float lastSize = 1e9f;
    for (size_t level = 0; level < order.size(); ++level) {
        Board b = LoadBoard(order[level], kContent);
        ASSERT_FALSE(b.items.empty()) << "board " << order[level];
        float size = 0;
        for (const Placed& p : b.items) size += p.w / b.items.size();
        EXPECT_GE(b.items.size(), lastItems) << "level " << level + 1 << " (board " << order[level] << ")";
        EXPECT_LE(size, lastSize + 12) << "level " << level + 1 << " (board " << order[level] << ")";
        lastItems = b.items.size();
        lastSize = size;
        if (level == 0) {
            EXPECT_EQ(b.items.size(), 6u);
        }
        if (level + 1 == order.size()) {
            EXPECT_EQ(b.items.size(), 12u);
        }
    }
}

}  // namespace
