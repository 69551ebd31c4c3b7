// The rating prompt: no star at first and submit off, stars filled up to the one tapped, and the
// submission at five stars (the review flow) and at fewer (the feedback screen), each saving the
// record as reviewed and taking the prompt away.
#include "MetaGame.h"
#include "engine/ui/Button.h"

namespace game {
namespace {

class RateTest : public MetaGame {
protected:
    void SetUp() override {
        MetaGame::SetUp();
        BootInLevel();
        record().chanel = "store-7";
        Open(UIName::UIRate);
    }
    // Which of the five stars show filled.
    std::string Filled() {
        std::string out;
        for (int i = 1; i <= 5; ++i)
            out += Active("UIRate/BG/trsBtnStarsGrid/btnStar" + std::to_string(i) + "/imgStar") ? '*' : '.';
        return out;
    }
    bool SubmitOn() { return At<Button>("UIRate/BG/btnOk")->IsInteractable(); }
};

TEST_F(RateTest, OpensEmptyAndFillsUpToTheTappedStar) {
    EXPECT_EQ(Filled(), ".....");
    EXPECT_FALSE(SubmitOn());
    EXPECT_EQ(TextAt("UIRate/BG/txtTitle"), "Hints");
    EXPECT_EQ(TextAt("UIRate/BG/txtTips"), "How would you rate this game");
    EXPECT_EQ(TextAt("UIRate/BG/btnOk/txtOk"), "Submit");

    // A tap on the disabled submit does nothing.
    ASSERT_TRUE(Press("UIRate/BG/btnOk"));
    EXPECT_TRUE(ui().GetUIActive(UIName::UIRate));
    EXPECT_FALSE(SentEvent("CUSTOM", "Rate", "0"));

    ASSERT_TRUE(Press("UIRate/BG/trsBtnStarsGrid/btnStar3"));
    EXPECT_EQ(Filled(), "***..");
    EXPECT_TRUE(SubmitOn());
    host_->Wait(0.5);  // the filled stars pop in to their full size
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(host_->Find("btnStar" + std::to_string(i) + "/imgStar")->transform().localScale.x, 1.f)
            << i;
    ASSERT_TRUE(Press("UIRate/BG/trsBtnStarsGrid/btnStar1"));
    EXPECT_EQ(Filled(), "*....");
    ASSERT_TRUE(Press("UIRate/BG/trsBtnStarsGrid/btnStar5"));
    EXPECT_EQ(Filled(), "*****");
}

TEST_F(RateTest, SubmittingAtFiveStarsReviewsAtFewerAsksForFeedback) {
    struct Case {
        int stars;
        bool review;
    };
    for (const Case c : {Case{5, true}, Case{3, false}}) {
        SCOPED_TRACE(c.stars);
        if (!ui().GetUIActive(UIName::UIRate)) {
            record().isAppReviewed = false;
            ui().CloseUI(UIName::UIFeedback, false);
            bridge_->Clear();
            Open(UIName::UIRate);
        }
        // A fresh prompt: the last submission destroyed the previous one.
        EXPECT_EQ(Filled(), ".....");
        ASSERT_TRUE(Press("UIRate/BG/trsBtnStarsGrid/btnStar" + std::to_string(c.stars)));
        ASSERT_TRUE(Press("UIRate/BG/btnOk"));
        host_->Wait(0.5);

        EXPECT_TRUE(SentEvent("CUSTOM", "Rate", std::to_string(c.stars)));
        EXPECT_EQ(SentEvent("CUSTOM", "RateFiveStar", "store-7"), c.review);
        EXPECT_EQ(Calls("GGAppReview"), c.review ? 1 : 0);
        EXPECT_EQ(ui().GetUIActive(UIName::UIFeedback), !c.review);
        EXPECT_TRUE(record().isAppReviewed);
        auto stored = Stored();
        ASSERT_TRUE(stored);
        EXPECT_TRUE(stored->isAppReviewed);
        EXPECT_FALSE(ui().GetUIIsOpened(UIName::UIRate));
        EXPECT_EQ(host_->Find("UIRate", false), nullptr);
    }
}

}  // namespace
}  // namespace game
