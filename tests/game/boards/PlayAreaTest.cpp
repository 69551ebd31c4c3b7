// The play area on every screen shape, over the real boards: the picture's window runs from the
// HUD's top bar down to the strip, the strip sits on the bottom buttons, nothing overlaps, the
// picture covers its window at zoom 1 (no band beside it) and pans to each of its edges, and every
// item of every board shows whole at zoom 1.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/bridge/JavaBridge.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "game/boards/PlayWindow.h"
#include "game/shell/UIManager.h"
#include "game/shell/UIName.h"
#include "game/state/DataManager.h"
#include "game/util/Tool.h"
#include "tests/game/shell/ShellGame.h"

namespace game {
namespace {

struct Shape {
    int width, height;
};
// Phones, then tablets.
constexpr Shape kShapes[] = {{1080, 1920}, {1080, 2400}, {1080, 2340},
                             {1440, 3200}, {1536, 2048}, {1668, 2388}};

std::string Name(Shape s) {
    return std::to_string(s.width) + "x" + std::to_string(s.height);
}

void PushResize(int w, int h) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    e.window.data1 = w;
    e.window.data2 = h;
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

// The published rectangle of the picture where items go (px from its top-left corner, y down).
Rect SafeArea() {
    std::ifstream in(std::string(HF_SOURCE_CONTENT_DIR) + "/../tools/make-boards/safe-area.json");
    const auto j = nlohmann::json::parse(in);
    const float l = j.at("left"), t = j.at("top"), r = j.at("right"), b = j.at("bottom");
    return {l, t, r - l, b - t};
}

bool Inside(const Rect& inner, const Rect& outer, float slack = 0.5f) {
    return inner.x >= outer.x - slack && inner.y >= outer.y - slack &&
           inner.x + inner.width <= outer.x + outer.width + slack &&
           inner.y + inner.height <= outer.y + outer.height + slack;
}

float Overlap(const Rect& a, const Rect& b) {
    const float w = std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x);
    const float h = std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y);
    return w > 0 && h > 0 ? w * h : 0;
}

std::string Describe(const Rect& r) {
    return "[" + std::to_string(r.x) + ", " + std::to_string(r.y) + ", " + std::to_string(r.width) + " x " +
           std::to_string(r.height) + "]";
}

class PlayAreaTest : public ShellGame {
protected:
    // A returning player who has done the tutorial, every level open, on a screen of this shape;
    // level 1 on show. The two boards the level order lacks come last, as the level host has them.
    void Start(bool vip, Shape shape = {1080, 1920}, float dpi = 420) {
        PlayerData pd;
        pd.isVip = vip;
        pd.isFirstLogin = false;
        pd.IsFinishGuide = true;
        pd.UnlockHightestFindItemsLevel = 54;
        pd.version = "1.0.0";
        ASSERT_TRUE(Tool::UniversalSaveDataByBF(File("PlayerData.txt"), pd));
        eng::TestHost::Setup s;
        s.dataDir = dir_.string();
        s.width = shape.width;
        s.height = shape.height;
        s.dpi = dpi;
        s.expectErrors = test_support::GameContentGaps();
        s.config = MakeAppConfig();
        host_.reset();
        host_ = std::make_unique<eng::TestHost>(s);
        ASSERT_TRUE(host_->ok());
        host_->Frames(2);
        ASSERT_NE(UIManager::Instance(), nullptr);
        LevelConfigMap& order = DataManager::Instance().levelConfigs;
        for (const auto& e :
             std::filesystem::directory_iterator(std::string(HF_SOURCE_CONTENT_DIR) + "/Prefabs/FindItems")) {
            const std::string stem = e.path().stem().string();
            const double board = std::stod(stem.substr(std::string("UIFindItemsLevel").size()));
            bool listed = false;
            for (size_t level = 1; level <= order.Count(); ++level)
                listed = listed || *order.Find(static_cast<double>(level)) == board;
            if (!listed) order.Set(static_cast<double>(order.Count() + 1), board);
        }
        UIManager::Instance()->CloseUI(UIName::UIHome, false);
        Open(1);
    }
    void Open(double level) {
        UIManager::Instance()->OpenLevel(level);
        host_->Frames(3);
    }
    void Resize(Shape s) {
        PushResize(s.width, s.height);
        host_->Frames(3);
    }
    Rect WorldRect(const std::string& path) {
        GameObject* g = host_->Find(path);
        EXPECT_NE(g, nullptr) << path;
        return g ? g->transform().WorldRect() : Rect{};
    }

    // The window between the overlays, the strip on the buttons, and the picture covering the
    // window exactly on one axis (its scale at zoom 1 is the covering one).
    void ExpectFittedPlayArea(const std::string& when) {
        const Rect window = WorldRect("Content/mask"), picture = WorldRect("Content/mask/BG");
        const Rect bar = WorldRect("UIMain/BG/Top"), buttons = WorldRect("UIMain/BG/Bottom");
        const Rect strip = WorldRect("Content/SrollRectFindItems");
        const float screenW = static_cast<float>(Screen::width());
        // The screen's width; in landscape a tablet's shape, centred.
        EXPECT_NEAR(window.width, std::min(screenW, window.height * PlayWindow::kWidest), 0.5f) << when;
        EXPECT_NEAR(window.x, (screenW - window.width) / 2, 0.5f) << when;
        EXPECT_NEAR(window.y + window.height, bar.y, 0.5f) << when << ": the window reaches the bar";
        EXPECT_NEAR(window.y, strip.y + strip.height, 0.5f) << when << ": the window reaches the strip";
        EXPECT_NEAR(strip.y, buttons.y + buttons.height, 0.5f) << when << ": the strip sits on the buttons";
        EXPECT_NEAR(strip.width, screenW, 0.5f) << when;
        for (const Rect& overlay : {bar, buttons, strip})
            EXPECT_LE(Overlap(window, overlay), 0.5f)
                << when << ": window " << Describe(window) << " under " << Describe(overlay);
        EXPECT_TRUE(Inside(window, picture))
            << when << ": picture " << Describe(picture) << " window " << Describe(window);
        const bool fillsWidth = std::fabs(picture.width - window.width) < 1;
        const bool fillsHeight = std::fabs(picture.height - window.height) < 1;
        EXPECT_TRUE(fillsWidth || fillsHeight) << when << ": larger than it needs to be at zoom 1";
    }

    // The open board's items as rectangles on its picture (px from its top-left corner, y down).
    std::vector<Rect> ItemsOnPicture() {
        std::vector<Rect> out;
        GameObject* items = host_->Find("Content/mask/BG/trsItemInFindGrid");
        const RectTransform& p = host_->Find("Content/mask/BG")->transform();
        if (!items) return out;
        const Rect r = p.rect();
        for (int i = 0; i < items->childCount(); ++i) {
            const Rect w = items->GetChild(i)->transform().WorldRect();
            const Vec2 a = p.InverseTransformPoint(w.min()), b = p.InverseTransformPoint(w.max());
            out.push_back({std::min(a.x, b.x) - r.x, r.y + r.height - std::max(a.y, b.y),
                           std::fabs(b.x - a.x), std::fabs(b.y - a.y)});
        }
        return out;
    }
    // A rectangle on the picture (as above) on the screen, for the picture as it is now.
    Rect OnScreen(const Rect& onPicture) {
        const RectTransform& p = host_->Find("Content/mask/BG")->transform();
        const Rect r = p.rect();
        const Vec2 a = p.TransformPoint({r.x + onPicture.x, r.y + r.height - onPicture.y});
        const Vec2 b = p.TransformPoint(
            {r.x + onPicture.x + onPicture.width, r.y + r.height - onPicture.y - onPicture.height});
        return {std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
    }

    // Pixels of the window that show its own colour, made one no board uses: where the picture
    // leaves a band.
    int BarePixels(Shape s) {
        GameObject* window = host_->Find("Content/mask");
        if (!window) return -1;
        window->GetComponent<Image>()->color = {1, 0, 1, 1};
        const std::string png = File("play-" + Name(s) + ".png");
        if (!host_->Screenshot(png)) return -1;
        SDL_Surface* raw = IMG_Load(png.c_str());
        if (!raw) return -1;
        SDL_Surface* shot = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(raw);
        if (!shot) return -1;
        int bare = shot->w == s.width && shot->h == s.height ? 0 : -1;
        const Rect w = window->transform().WorldRect();
        const int top = static_cast<int>(std::ceil(s.height - w.y - w.height)),
                  bottom = static_cast<int>(s.height - w.y);
        const int left = static_cast<int>(std::ceil(w.x)), right = static_cast<int>(w.x + w.width);
        for (int y = std::max(top, 0); bare >= 0 && y < std::min(bottom, shot->h); ++y)
            for (int x = std::max(left, 0); x < std::min(right, shot->w); ++x) {
                const uint8_t* p = static_cast<const uint8_t*>(shot->pixels) + y * shot->pitch + x * 4;
                bare += p[0] > 240 && p[1] < 16 && p[2] > 240;
            }
        SDL_FreeSurface(shot);
        window->GetComponent<Image>()->color = {0, 0, 0, 1};
        return bare;
    }
};

TEST_F(PlayAreaTest, EveryBoardFitsEveryScreenWithAndWithoutTheBanner) {
    // Every board once: it fits, and where its items lie on its picture.
    Start(false);
    const int levels = static_cast<int>(DataManager::Instance().levelConfigs.Count());
    ASSERT_EQ(levels, 54);
    std::vector<std::vector<Rect>> boards;
    for (int level = 1; level <= levels; ++level) {
        Open(level);
        ExpectFittedPlayArea("level " + std::to_string(level));
        EXPECT_EQ(host_->Find("Content/mask/BG")->transform().size(), Vec2(1080, 1300)) << "level " << level;
        boards.push_back(ItemsOnPicture());
    }
    ASSERT_FALSE(HasFailure());

    // On every screen, with the banner and without: the boards' pictures all sit as the first one
    // does, so every item of every board is measured against this screen's window.
    const Rect safe = SafeArea();
    for (bool vip : {false, true}) {
        for (Shape s : kShapes) {
            TearDown();
            SetUp();
            Start(vip, s, s.width >= 1536 ? 264.f : 420.f);
            const std::string shape = Name(s) + (vip ? " without the banner" : " with the banner");
            ExpectFittedPlayArea(shape);
            const Rect window = WorldRect("Content/mask");
            EXPECT_NEAR(window.width, static_cast<float>(s.width), 0.5f)
                << shape << ": the window spans the screen";
            EXPECT_TRUE(Inside(OnScreen(safe), window))
                << shape << ": safe area " << Describe(OnScreen(safe)) << " window " << Describe(window);
            EXPECT_EQ(BarePixels(s), 0) << shape << ": the picture leaves part of its window bare";
            for (size_t b = 0; b < boards.size(); ++b)
                for (size_t i = 0; i < boards[b].size(); ++i) {
                    const Rect item = OnScreen(boards[b][i]);
                    EXPECT_TRUE(Inside(item, window))
                        << shape << ", level " << b + 1 << ", item " << i << " " << Describe(item)
                        << " not whole in " << Describe(window);
                }
        }
    }
}

// A resized screen is followed at once, and the picture pans to each of its edges, zoomed or not.
TEST_F(PlayAreaTest, FollowsResizesAndEveryEdgeIsInReach) {
    Start(false);
    for (Shape s : {Shape{1440, 3200}, Shape{1536, 2048}, Shape{1920, 1080}, Shape{1080, 1920}}) {
        Resize(s);
        const std::string shape = Name(s);
        ExpectFittedPlayArea(shape);
        ScrollRect* pan = host_->Find("Content/mask")->GetComponent<ScrollRect>();
        GameObject* picture = host_->Find("Content/mask/BG");
        for (bool zoomed : {false, true}) {
            if (zoomed) {
                ASSERT_TRUE(host_->Run("pinch 540 900 2.5 0.5")) << host_->error();
            }
            const Vec2 corners[] = {{0, 0}, {1, 1}};
            for (Vec2 c : corners) {
                pan->SetNormalizedPosition(c);
                host_->Frames(2);
                const Rect p = picture->transform().WorldRect(), win = WorldRect("Content/mask");
                const std::string when = shape + (zoomed ? " zoomed" : "") + " at " + std::to_string(c.x);
                EXPECT_TRUE(Inside(win, p)) << when;
                if (c.x == 0) {
                    EXPECT_NEAR(p.x, win.x, 1) << when << ": the left edge out of reach";
                    EXPECT_NEAR(p.y, win.y, 1) << when << ": the bottom edge out of reach";
                } else {
                    EXPECT_NEAR(p.x + p.width, win.x + win.width, 1) << when << ": the right edge";
                    EXPECT_NEAR(p.y + p.height, win.y + win.height, 1) << when << ": the top edge";
                }
            }
        }
        Open(1);  // back to zoom 1, centred
    }
}

// With the desktop's SDK stand-in, which draws the banner: on a phone, a tablet and a landscape
// desktop window the banner covers neither the HUD's bar nor the picture.
TEST_F(PlayAreaTest, TheBannerLeavesTheHudAndThePictureClear) {
    eng::JavaBridge::SetCurrent(nullptr);  // the game installs the desktop stand-in
    for (Shape s : {Shape{1080, 1920}, Shape{1536, 2048}, Shape{1920, 1080}, Shape{2560, 1440}}) {
        TearDown();
        SetUp();
        eng::JavaBridge::SetCurrent(nullptr);
        Start(false, s);
        host_->Frames(3);
        const std::string shape = Name(s);
        ExpectFittedPlayArea(shape);
        const Rect banner = WorldRect("SdkBanner");
        EXPECT_GT(banner.width, 0) << shape;
        EXPECT_LE(Overlap(banner, WorldRect("UIMain/BG/Top")), 0.5f)
            << shape << ": the banner covers the HUD";
        EXPECT_LE(Overlap(banner, WorldRect("Content/mask")), 0.5f)
            << shape << ": the banner covers the picture";
    }
}

}  // namespace
}  // namespace game
