// Every level board is fair to the player: one table of rules over every board's prefab, each
// failure naming the board, the item and the rule. Pictures are measured on their real pixels
// (SVGs drawn by SDL_image), not on their rectangles.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <numeric>
#include <set>
#include <sstream>

#include "tests/content/boards/BoardModel.h"
#include "tests/content/boards/BoardRaster.h"

using namespace boards;
namespace fs = std::filesystem;

namespace {

const fs::path kContent = HF_SOURCE_CONTENT_DIR;
constexpr float kPictureW = 1080, kPictureH = 1300;
constexpr float kMaxCovered = 0.45f;   // share of an item that clutter drawn above it may hide
constexpr float kSmallItem = 64;       // items that need the zoom: at most this side at zoom 1
constexpr float kMinTap = 56;          // tap area side at zoom 1, design pixels
constexpr float kMinContrast = 10.0f;  // CIE L* between an item and the picture around it
constexpr float kSceneScale = 0.5f;    // the contrast check looks at the picture at half size

struct Check {
    const Board& board;
    SpriteCache& sprites;
    std::vector<std::string>& failures;
    const char* rule = "";
    int level = 0;  // 1-based place in the level order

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

// The rectangle of the picture every screen shape shows at zoom 1 (y up, as the boards count).
struct SafeArea {
    float x0 = 0, y0 = 0, x1 = kPictureW, y1 = kPictureH;
    std::string error;
};

const SafeArea& TheSafeArea() {
    static const SafeArea area = [] {
        SafeArea a;
        std::ifstream in(fs::path(HF_SOURCE_DIR) / "tools" / "make-boards" / "safe-area.json");
        nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
        if (!j.is_object() || !j["left"].is_number() || !j["top"].is_number() || !j["right"].is_number() ||
            !j["bottom"].is_number()) {
            a.error = "tools/make-boards/safe-area.json is missing or lacks left, top, right and bottom";
            return a;
        }
        a.x0 = j["left"].get<float>();
        a.x1 = j["right"].get<float>();
        a.y0 = kPictureH - j["bottom"].get<float>();
        a.y1 = kPictureH - j["top"].get<float>();
        return a;
    }();
    return area;
}

void InsideSafeArea(Check& c) {
    const SafeArea& a = TheSafeArea();
    if (!a.error.empty()) {
        c.Fail(-1, a.error);
        return;
    }
    for (size_t i = 0; i < c.board.items.size(); ++i)
        for (const auto& [x, y] : Corners(c.board.items[i]))
            if (x < a.x0 - 0.05f || y < a.y0 - 0.05f || x > a.x1 + 0.05f || y > a.y1 + 0.05f) {
                std::ostringstream m;
                m << "reaches (" << x << ", " << y << "), outside the part every screen shows at zoom 1";
                c.Fail(static_cast<int>(i), m.str());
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

// Share of each item's ink (its real alpha) hidden by the clutter drawn above it.
std::vector<float> CoveredShares(const Board& board, SpriteCache& sprites) {
    std::string error;
    std::vector<float> out;
    for (const Placed& item : board.items) {
        const Raster& ir = sprites.Get(item.sprite, error);
        float box[4];
        Bounds(item, box);
        std::vector<std::pair<const Placed*, const Raster*>> front;
        for (const Placed& p : board.above) {
            float b[4];
            Bounds(p, b);
            if (b[0] < box[2] && b[2] > box[0] && b[1] < box[3] && b[3] > box[1])
                front.emplace_back(&p, &sprites.Get(p.sprite, error));
        }
        double ink = 0, hidden = 0;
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
                hidden += s[3] * (1 - open);
            }
        out.push_back(ink > 0 ? static_cast<float>(hidden / ink) : 1.0f);
    }
    return out;
}

void Covered(Check& c) {
    std::vector<float> shares = CoveredShares(c.board, c.sprites);
    for (size_t i = 0; i < shares.size(); ++i) {
        int pct = static_cast<int>(std::lround(shares[i] * 100));
        if (shares[i] > kMaxCovered)
            c.Fail(static_cast<int>(i),
                   std::to_string(pct) + " % hidden by clutter drawn above it (at most 45 %)");
        else if (c.level <= 3 && shares[i] > 0.005f)
            c.Fail(static_cast<int>(i),
                   std::to_string(pct) + " % hidden on one of the first three levels (none)");
    }
}

// The clutter pieces around an item: centres within 2.2 item sides of its centre, plus their own half.
std::vector<const Placed*> Around(const Board& b, const Placed& item) {
    std::vector<const Placed*> out;
    float r = 2.2f * item.w;
    for (const auto* layer : {&b.below, &b.above})
        for (const Placed& p : *layer)
            if (std::hypot(p.cx - item.cx, p.cy - item.cy) <= r + p.w / 2) out.push_back(&p);
    return out;
}

void SizedLikeNeighbours(Check& c) {
    if (c.level < 5) return;
    for (size_t i = 0; i < c.board.items.size(); ++i) {
        const Placed& item = c.board.items[i];
        std::vector<float> sizes;
        for (const Placed* p : Around(c.board, item)) sizes.push_back(p->w);
        if (sizes.empty()) {
            c.Fail(static_cast<int>(i), "has no clutter around it");
            continue;
        }
        std::sort(sizes.begin(), sizes.end());
        size_t k = sizes.size() / 2;
        float median = sizes.size() % 2 ? sizes[k] : (sizes[k - 1] + sizes[k]) / 2;
        if (item.w > median + 0.5f) {
            std::ostringstream m;
            m << "is " << item.w << " px, larger than the median " << median << " px of the " << sizes.size()
              << " pieces around it";
            c.Fail(static_cast<int>(i), m.str());
        }
    }
}

// What a picture looks like from afar: its ink's mean colour and its silhouette on a 16 x 16 grid.
struct Look {
    float rgb[3] = {0, 0, 0};
    float lightness = 0, hue = 0, saturation = 0;
    std::array<float, 256> grid{};
};

Look LookOf(const Raster& r) {
    Look l;
    double sum[3] = {0, 0, 0}, ink = 0;
    for (int y = 0; y < r.h; ++y)
        for (int x = 0; x < r.w; ++x) {
            const float* p = &r.rgba[(static_cast<size_t>(y) * r.w + x) * 4];
            for (int k = 0; k < 3; ++k) sum[k] += p[k] * p[3];
            ink += p[3];
            l.grid[(y * 16 / r.h) * 16 + x * 16 / r.w] += p[3];
        }
    float cell = static_cast<float>(r.w * r.h) / 256.0f;
    for (float& g : l.grid) g /= cell;
    for (int k = 0; k < 3; ++k) l.rgb[k] = ink > 0 ? static_cast<float>(sum[k] / ink) : 0;
    l.lightness = Lightness(Luminance(l.rgb));
    float hi = std::max({l.rgb[0], l.rgb[1], l.rgb[2]}), lo = std::min({l.rgb[0], l.rgb[1], l.rgb[2]});
    l.saturation = hi > 0 ? (hi - lo) / hi : 0;
    if (hi > lo) {
        float d = hi - lo, h;
        if (hi == l.rgb[0])
            h = std::fmod((l.rgb[1] - l.rgb[2]) / d + 6, 6.0f);
        else if (hi == l.rgb[1])
            h = (l.rgb[2] - l.rgb[0]) / d + 2;
        else
            h = (l.rgb[0] - l.rgb[1]) / d + 4;
        l.hue = h * 60;
    }
    return l;
}

// Same colour family (a hue within 35 degrees, or two greys of like lightness) or the same outline.
bool LooksAlike(const Look& a, const Look& b) {
    bool greyA = a.saturation < 0.25f, greyB = b.saturation < 0.25f;
    if (greyA && greyB && std::abs(a.lightness - b.lightness) <= 25) return true;
    if (a.saturation >= 0.18f && b.saturation >= 0.18f) {
        float d = std::abs(a.hue - b.hue);
        if (std::min(d, 360 - d) <= 35) return true;
    }
    float inter = 0, uni = 0;
    for (size_t k = 0; k < a.grid.size(); ++k)
        inter += std::min(a.grid[k], b.grid[k]), uni += std::max(a.grid[k], b.grid[k]);
    return uni > 0 && inter / uni >= 0.65f;
}

void LookalikesNear(Check& c) {
    if (c.level < 10) return;
    std::string error;
    for (size_t i = 0; i < c.board.items.size(); ++i) {
        const Placed& item = c.board.items[i];
        Look own = LookOf(c.sprites.Get(item.sprite, error));
        bool found = false;
        for (const Placed* p : Around(c.board, item))
            if (p->sprite != item.sprite && LooksAlike(own, LookOf(c.sprites.Get(p->sprite, error)))) {
                found = true;
                break;
            }
        if (!found) c.Fail(static_cast<int>(i), "no piece of its colour or outline around it");
    }
}

void SmallItems(Check& c) {
    if (c.level < 15) return;
    int small = 0;
    for (const Placed& p : c.board.items)
        if (std::max(std::abs(p.w * p.sx), std::abs(p.h * p.sy)) <= kSmallItem) ++small;
    if (small < 2)
        c.Fail(-1, std::to_string(small) + " items of at most 64 px at zoom 1 (needs two from level 15 on)");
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
                float tinted[3] = {s[0] * item.rgba[0] / 255.0f, s[1] * item.rgba[1] / 255.0f,
                                   s[2] * item.rgba[2] / 255.0f};
                lum += Luminance(tinted) * s[3];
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
    {"inside the safe area seen at zoom 1 on every screen", InsideSafeArea},
    {"items do not overlap", NoOverlap},
    {"tap area at least 56 x 56", TapArea},
    {"pictures: items unique, no clutter copies an item", Pictures},
    {"slot i shows item i, slots >= items", Slots},
    {"only items take taps", Raycasts},
    {"at most 45 % of each item covered, none on levels 1-3", Covered},
    {"no larger than the median piece around it (level 5 on)", SizedLikeNeighbours},
    {"lookalikes around each item (level 10 on)", LookalikesNear},
    {"two items of at most 64 px (level 15 on)", SmallItems},
    {"lightness contrast", Contrast},
};

class BoardFairness : public ::testing::TestWithParam<int> {};

TEST_P(BoardFairness, EveryRuleHolds) {
    Board board = LoadBoard(GetParam(), kContent);
    SpriteCache sprites(kContent, 96);
    std::vector<std::string> failures;
    const auto& order = LevelOrder();
    int level = static_cast<int>(std::find(order.begin(), order.end(), GetParam()) - order.begin()) + 1;
    for (const Rule& rule : kRules) {
        Check c{board, sprites, failures, rule.name, level};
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
    // Level 1 is gentle, the last levels hold 12 small items, hidden more and more under clutter;
    // no level has fewer items, more room per item, less of its items hidden or items easier to
    // find (the generator's findability score) than the one before it, beyond a little.
    const auto& order = LevelOrder();
    ASSERT_EQ(order.size(), 54u);
    SpriteCache sprites(kContent, 96);
    size_t lastItems = 0;
    float lastSize = 1e9f, lastCover = 0, lastScore = 1;
    std::vector<float> scores;
    for (size_t level = 0; level < order.size(); ++level) {
        std::string at =
            "level " + std::to_string(level + 1) + " (board " + std::to_string(order[level]) + ")";
        Board b = LoadBoard(order[level], kContent);
        ASSERT_FALSE(b.items.empty()) << at;
        float size = 0;
        for (const Placed& p : b.items) size += p.w / b.items.size();
        EXPECT_GE(b.items.size(), lastItems) << at;
        EXPECT_LE(size, lastSize + 12) << at;
        std::vector<float> shares = CoveredShares(b, sprites);
        float cover = 0;
        int inBand = 0;
        for (float s : shares) {
            cover += s / shares.size();
            inBand += s >= 0.20f && s <= 0.40f;
        }
        EXPECT_GE(cover, lastCover - 0.05f) << at << ": items " << cover * 100 << " % covered on average";
        if (level + 9 >= order.size()) {
            EXPECT_GT(inBand * 2, static_cast<int>(shares.size()))
                << at << ": " << inBand << " of " << shares.size() << " items 20-40 % covered";
        }
        std::ifstream in(kContent / "Art" / "Boards" / std::to_string(order[level]) / "findability.json");
        nlohmann::json f = nlohmann::json::parse(in, nullptr, false);
        ASSERT_TRUE(f.is_object() && f["items"].is_array()) << at << ": no findability.json beside the board";
        ASSERT_EQ(f["items"].size(), b.items.size()) << at;
        for (size_t i = 0; i < b.items.size(); ++i)
            EXPECT_EQ("Art/Emoji/" + f["items"][i].value("picture", ""), b.items[i].sprite)
                << at << ", item " << i;
        float score = f.value("mean_score", 0.0f);
        EXPECT_LE(score, lastScore + 0.1f) << at << ": findability " << score;
        scores.push_back(score);
        lastItems = b.items.size();
        lastSize = size;
        lastCover = cover;
        lastScore = score;
        if (level == 0) {
            EXPECT_EQ(b.items.size(), 6u);
        }
        if (level + 1 == order.size()) {
            EXPECT_EQ(b.items.size(), 12u);
        }
    }
    float first = std::accumulate(scores.begin(), scores.begin() + 10, 0.0f) / 10;
    float last = std::accumulate(scores.end() - 10, scores.end(), 0.0f) / 10;
    EXPECT_LT(last, first - 0.25f) << "the last ten levels are not much harder to search than the first ten";
}

}  // namespace
