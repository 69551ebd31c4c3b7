// The motion helpers on the running engine: a delay bound to an object, and the spinning coin, on
// nine numbered pictures in a temporary content root.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/host/TestHost.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Image.h"
#include "game/GameApp.h"
#include "game/GameReset.h"
#include "game/levels/AniCoin.h"
#include "game/levels/TweenExt.h"

namespace game {
namespace {

namespace fs = std::filesystem;

class MotionHelpersTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetGame();
        eng::Log::SetConsoleEnabled(false);
        std::random_device rd;
        root_ = fs::temp_directory_path() / ("qq-motion-" + std::to_string(rd()) + std::to_string(rd()));
        fs::create_directories(root_ / "Prefabs");
        fs::create_directories(root_ / "Atlas" / "AniCoin");
        std::ofstream(root_ / "Prefabs" / "Coin.json")
            << R"({"name": "Coin", "anchor": "stretch", "children": [
                 {"name": "coin", "size": [120, 120], "components": [{"type": "Image"},
                  {"type": "AniCoin", "imgCoin": "coin"}]}]})";
        std::ofstream(root_ / "Prefabs" / "Empty.json") << R"({"name": "Empty", "anchor": "stretch"})";
    }
    void TearDown() override {
        host_.reset();
        eng::Resources::SetRoot(HF_SOURCE_CONTENT_DIR);
        eng::Log::SetConsoleEnabled(true);
        ResetGame();
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    void Pictures(int count) {
        for (int i = 1; i <= count; ++i)
            std::ofstream(root_ / "Atlas" / "AniCoin" / (std::to_string(i) + ".svg"))
                << R"(<svg xmlns="http://www.w3.org/2000/svg" width="16" height="16"><rect width="16" height="16" fill="#ffc83a"/></svg>)";
    }
    eng::TestHost& Start(const std::string& show, std::vector<eng::TestHost::ExpectedError> errors = {}) {
        eng::Resources::SetRoot(root_);
        eng::TestHost::Setup s;
        s.show = show;
        s.expectErrors = std::move(errors);
        s.config = MakeAppConfig();
        host_ = std::make_unique<eng::TestHost>(s);
        EXPECT_TRUE(host_->ok());
        host_->Frames(1);
        return *host_;
    }
    std::string Picture() {
        GameObject* coin = host_->Find("Coin/coin", false);
        return coin ? coin->GetComponent<Image>()->spriteName() : "?";
    }
    // The pictures shown over n frames, each change once.
    std::vector<std::string> Watch(int frames) {
        std::vector<std::string> seen{Picture()};
        for (int i = 0; i < frames; ++i) {
            host_->Frames(1);
            if (Picture() != seen.back()) seen.push_back(Picture());
        }
        return seen;
    }
    fs::path root_;
    std::unique_ptr<eng::TestHost> host_;
};

TEST_F(MotionHelpersTest, DelayCompletesAfterItsSecondsAndMovesNothing) {
    Start("Prefabs/Empty");
    GameObject* obj = host_->Find("Empty");
    ASSERT_NE(obj, nullptr);
    obj->transform().SetLocalPosition({5, 6, 7});
    bool done = false;
    TweenExt::DoDelay(obj, 0.3f)->OnComplete([&done] { done = true; });
    host_->Wait(0.1);
    obj->transform().SetLocalPosition({40, 50, 7});  // moved meanwhile: the delay keeps out of it
    host_->Wait(0.15);
    EXPECT_FALSE(done);
    host_->Wait(0.1);
    EXPECT_TRUE(done);
    EXPECT_EQ(obj->transform().localPosition(), Vec3(40, 50, 7));
}

TEST_F(MotionHelpersTest, DelayDiesWithItsObject) {
    Start("Prefabs/Empty");
    GameObject* obj = GameObject::Create("waiter", host_->Find("Empty"));
    bool done = false;
    TweenPtr t = TweenExt::DoDelay(obj, 0.3f)->OnComplete([&done] { done = true; });
    host_->Wait(0.1);
    GameObject::Destroy(obj);
    host_->Wait(0.5);
    EXPECT_FALSE(done);
    EXPECT_FALSE(t->IsActive());
}

TEST_F(MotionHelpersTest, DelayWithoutAnObjectIsDeadAndLogged) {
    Start("Prefabs/Empty", {{"no target object"}});
    bool done = false;
    TweenPtr t = TweenExt::DoDelay(nullptr, 0.1f)->OnComplete([&done] { done = true; });
    host_->Wait(0.3);
    EXPECT_FALSE(done);
    EXPECT_FALSE(t->IsActive());
}

TEST_F(MotionHelpersTest, CoinCyclesNinePicturesATenthOfASecondEach) {
    Pictures(9);
    Start("Prefabs/Coin");
    const std::vector<std::string> expected = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "1", "2"};
    // 100 frames of a 60th: a picture every six or seven frames, the first at once.
    const std::vector<std::string> seen = Watch(100);
    ASSERT_GE(seen.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(seen.begin(), seen.begin() + expected.size()), expected);
    EXPECT_GE(seen.size(), 15u);
    EXPECT_LE(seen.size(), 17u);
}

TEST_F(MotionHelpersTest, CoinResumesWhereItStopped) {
    Pictures(9);
    Start("Prefabs/Coin");
    GameObject* coin = host_->Find("Coin/coin");
    ASSERT_NE(coin, nullptr);
    while (Picture() != "4") host_->Frames(1);
    coin->SetActive(false);
    host_->Wait(0.5);
    EXPECT_EQ(Picture(), "4");  // stopped with it
    coin->SetActive(true);
    EXPECT_EQ(Picture(), "5");  // at once, where it left off
    EXPECT_EQ(coin->GetComponent<AniCoin>()->index, 6);
}

TEST_F(MotionHelpersTest, CoinWithAMissingPictureSaysSoOnceAndSpinsOn) {
    Pictures(8);
    Start("Prefabs/Coin", {{"has no picture '9'"}});
    const std::vector<std::string> seen = Watch(120);  // two turns
    EXPECT_EQ(seen.front(), "1");
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "8"), 2);
    int logged = 0;
    for (const auto& l : host_->log()) logged += l.find("has no picture") != std::string::npos;
    EXPECT_EQ(logged, 1);
}

}  // namespace
}  // namespace game
