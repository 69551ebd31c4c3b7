// The UI kit's pictures: every sprite the screens name exists, loads through Resources without an
// error and draws something; every sliced one has borders that fit inside it; every sprite the
// style page names exists.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"

namespace fs = std::filesystem;
using namespace eng;

namespace {

struct KitSprite {
    const char* path;
    bool sliced;
};

// The names every screen uses (the kit's contract).
const std::vector<KitSprite> kKit = {
    {"Atlas/UIMain/panel", true},
    {"Atlas/UIMain/panelInner", true},
    {"Atlas/UIMain/header", true},
    {"Atlas/UIMain/topBar", true},
    {"Atlas/UIMain/btnGreen", true},
    {"Atlas/UIMain/btnOrange", true},
    {"Atlas/UIMain/btnBlue", true},
    {"Atlas/UIMain/btnPurple", true},
    {"Atlas/UIMain/btnRed", true},
    {"Atlas/UIMain/btnGrey", true},
    {"Atlas/UIMain/btnRound", false},
    {"Atlas/UIMain/btnRoundGreen", false},
    {"Atlas/UIMain/btnRoundOrange", false},
    {"Atlas/UIMain/iconClose", false},
    {"Atlas/UIMain/iconHome", false},
    {"Atlas/UIMain/iconSettings", false},
    {"Atlas/UIMain/iconShop", false},
    {"Atlas/UIMain/iconHint", false},
    {"Atlas/UIMain/iconSkip", false},
    {"Atlas/UIMain/iconHeart", false},
    {"Atlas/UIMain/iconHeartEmpty", false},
    {"Atlas/UIMain/iconStar", false},
    {"Atlas/UIMain/iconStarEmpty", false},
    {"Atlas/UIMain/iconLock", false},
    {"Atlas/UIMain/iconTick", false},
    {"Atlas/UIMain/iconAd", false},
    {"Atlas/UIMain/iconList", false},
    {"Atlas/UIMain/iconBack", false},
    {"Atlas/UIMain/iconNext", false},
    {"Atlas/UIMain/iconRetry", false},
    {"Atlas/UIMain/iconNoNetwork", false},
    {"Atlas/UIMain/iconBrain", false},
    {"Atlas/UIMain/iconGift", false},
    {"Atlas/UIMain/iconPlus", false},
    {"Atlas/UIMain/iconCoin", false},
    {"Atlas/UIMain/iconVip", false},
    {"Atlas/UIMain/iconCloud", false},
    {"Atlas/UIMain/badge", false},
    {"Atlas/UIMain/levelFrame", true},
    {"Atlas/UIMain/levelFrameLocked", true},
    {"Atlas/UIMain/bgHome", false},
    {"Atlas/UIMain/titleBanner", true},
    {"Atlas/UIMain/chip", true},
    {"Atlas/Level/rays", false},
    {"Atlas/Level/ribbonWin", true},
    {"Atlas/Level/ribbonFail", true},
    {"Atlas/Level/trophy", false},
    {"Atlas/Level/heartBroken", false},
    {"Atlas/Level/confetti1", false},
    {"Atlas/Level/confetti2", false},
    {"Atlas/Level/confetti3", false},
    {"Atlas/Level/spotGlow", false},
    {"Atlas/Guide/hand1", false},
    {"Atlas/Guide/hand2", false},
    {"Atlas/Guide/bubble", true},
    {"Atlas/Guide/arrow", false},
    {"Atlas/AniCoin/1", false},
    {"Atlas/AniCoin/2", false},
    {"Atlas/AniCoin/3", false},
    {"Atlas/AniCoin/4", false},
    {"Atlas/AniCoin/5", false},
    {"Atlas/AniCoin/6", false},
    {"Atlas/AniCoin/7", false},
    {"Atlas/AniCoin/8", false},
    {"Atlas/AniCoin/9", false},
};

class KitSpritesTest : public ::testing::Test {
protected:
    void SetUp() override {
        Resources::SetRoot(fs::path(HF_SOURCE_DIR) / "content");
        Log::SetConsoleEnabled(false);
        hook_ = Log::AddHook([this](const std::string& m, const std::string&, LogType t) {
            if (t == LogType::Error) errors_ += m + "\n";
        });
    }
    void TearDown() override {
        Log::RemoveHook(hook_);
        Log::SetConsoleEnabled(true);
        Resources::Clear();
    }
    std::string errors_;
    int hook_ = 0;
};

// Share of the picture's pixels that are mostly opaque, drawn by SDL_image at size px.
double InkShare(const fs::path& file, int size) {
    SDL_RWops* rw = SDL_RWFromFile(file.string().c_str(), "rb");
    if (!rw) return -1;
    SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, size, size);
    SDL_RWclose(rw);
    if (!s) return -1;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    if (!rgba) return -1;
    long inked = 0;
    for (int y = 0; y < rgba->h; ++y) {
        auto* row = static_cast<const uint8_t*>(rgba->pixels) + static_cast<ptrdiff_t>(y) * rgba->pitch;
        for (int x = 0; x < rgba->w; ++x) inked += row[x * 4 + 3] > 128;
    }
    double share = static_cast<double>(inked) / (static_cast<double>(rgba->w) * rgba->h);
    SDL_FreeSurface(rgba);
    return share;
}

TEST_F(KitSpritesTest, EveryKitSpriteLoadsAndDrawsSomething) {
    for (const KitSprite& k : kKit) {
        SCOPED_TRACE(k.path);
        fs::path file = Resources::Resolve(k.path, {".svg"});
        ASSERT_FALSE(file.empty()) << "no SVG";
        EXPECT_NE(Resources::LoadSprite(k.path, 128), nullptr);
        SpritePtr v = Resources::LoadVectorSprite(k.path);
        ASSERT_NE(v, nullptr);
        EXPECT_GT(v->size.x, 0);
        EXPECT_GT(v->size.y, 0);
        // Confetti and glows are small or soft; a picture under 1 % ink is a broken one.
        EXPECT_GT(InkShare(file, 128), 0.01) << "draws (almost) nothing";
    }
    EXPECT_EQ(errors_, "");
}

TEST_F(KitSpritesTest, SlicedSpritesHaveBordersThatFit) {
    for (const KitSprite& k : kKit) {
        SCOPED_TRACE(k.path);
        SpritePtr s = Resources::LoadVectorSprite(k.path);
        ASSERT_NE(s, nullptr);
        if (!k.sliced) {
            EXPECT_FALSE(s->hasBorder()) << "a whole picture with borders";
            continue;
        }
        ASSERT_TRUE(s->hasBorder()) << "no side file with borders";
        EXPECT_LT(s->borderLeft + s->borderRight, s->size.x);
        EXPECT_LT(s->borderBottom + s->borderTop, s->size.y);
    }
    EXPECT_EQ(errors_, "");
}

TEST_F(KitSpritesTest, EverySpriteTheStylePageNamesExists) {
    std::ifstream in(fs::path(HF_SOURCE_DIR) / "docs" / "style.md");
    ASSERT_TRUE(in) << "docs/style.md";
    std::stringstream text;
    text << in.rdbuf();
    const std::string page = text.str();
    std::set<std::string> named;
    std::regex name(R"(Atlas/(UIMain|Level|Guide|AniCoin|StageList)/[A-Za-z0-9]+(\.[0-9]+)?)");
    for (auto it = std::sregex_iterator(page.begin(), page.end(), name); it != std::sregex_iterator(); ++it)
        named.insert(it->str());
    EXPECT_GT(named.size(), 20u);
    for (const std::string& n : named) EXPECT_TRUE(Resources::Exists(n)) << n;
    for (const KitSprite& k : kKit) EXPECT_TRUE(named.count(k.path)) << k.path << " is not on the style page";
}

TEST_F(KitSpritesTest, GuideMaskIsTheSpotlightMaterial) {
    MaterialPtr guide = Resources::LoadMaterial("Materials/GuideMask");
    MaterialPtr spot = Resources::LoadMaterial("Materials/Spotlight");
    ASSERT_NE(guide, nullptr);
    ASSERT_NE(spot, nullptr);
    EXPECT_EQ(Resources::LoadText("Materials/GuideMask", ".json"),
              Resources::LoadText("Materials/Spotlight", ".json"));
    EXPECT_EQ(errors_, "");
}

}  // namespace
