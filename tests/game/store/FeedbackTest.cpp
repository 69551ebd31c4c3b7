// The feedback screen: the comment typed through the input reaches the "Feedback" event exactly,
// an empty one too; close sends nothing; every opening starts empty. Opened from the settings.
#include "MetaGame.h"
#include "engine/ui/InputField.h"

namespace game {
namespace {

class FeedbackTest : public MetaGame {
protected:
    int FeedbackEvents() const {
        int n = 0;
        for (const auto& c : bridge_->calls())
            n += c.method == "Event" && c.args.size() == 3 && c.args[1].String() == "Feedback";
        return n;
    }
    InputField* Input() { return At<InputField>("UIFeedback/BG/inputComment"); }
};

TEST_F(FeedbackTest, SendsTheCommentAsTypedAndStartsEmptyEachTime) {
    BootHome(Returning());
    Open(UIName::UISetting);
    ASSERT_TRUE(Press("UISetting/BG/btnFeedback"));
    host_->Wait(0.5);
    ASSERT_TRUE(ui().GetUIActive(UIName::UIFeedback));
    EXPECT_EQ(TextAt("UIFeedback/BG/txtTitle"), "comment");
    EXPECT_EQ(TextAt("UIFeedback/BG/btnSubmit/txtSubmit"), "Submit");

    struct Case {
        const char* typed;  // empty: nothing typed
    };
    for (const Case c : {Case{"Très bien 很好 ü"}, Case{""}}) {
        SCOPED_TRACE(c.typed);
        if (!ui().GetUIActive(UIName::UIFeedback)) Open(UIName::UIFeedback);
        EXPECT_EQ(Input()->text(), "");
        EXPECT_TRUE(Active("UIFeedback/BG/inputComment/Placeholder"));
        bridge_->Clear();
        if (*c.typed) {
            ASSERT_TRUE(Press("UIFeedback/BG/inputComment"));
            ASSERT_TRUE(Input()->isFocused());
            ASSERT_TRUE(host_->Run(std::string("type ") + c.typed));
            host_->Frames(1);
            EXPECT_EQ(Input()->text(), c.typed);
            EXPECT_EQ(TextAt("UIFeedback/BG/inputComment/Text"), c.typed);
        }
        ASSERT_TRUE(Press("UIFeedback/BG/btnSubmit"));
        host_->Wait(0.5);
        EXPECT_EQ(FeedbackEvents(), 1);
        EXPECT_TRUE(SentEvent("CUSTOM", "Feedback", c.typed));
        EXPECT_FALSE(ui().GetUIActive(UIName::UIFeedback));
    }

    // Typed and closed: nothing is sent, and the next opening is empty again.
    Open(UIName::UIFeedback);
    ASSERT_TRUE(Press("UIFeedback/BG/inputComment"));
    ASSERT_TRUE(host_->Run("type not sent"));
    host_->Frames(1);
    bridge_->Clear();
    ASSERT_TRUE(Press("UIFeedback/BG/btnClose"));
    host_->Wait(0.5);
    EXPECT_EQ(FeedbackEvents(), 0);
    Open(UIName::UIFeedback);
    EXPECT_EQ(Input()->text(), "");
}

}  // namespace
}  // namespace game
