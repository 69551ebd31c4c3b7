// The toast: shown on request, replaced by the next one, gone two seconds after the last.
#include "ShellGame.h"
#include "engine/core/GameObject.h"
#include "game/shell/UIManager.h"
#include "game/shell/UITips.h"

namespace game {
namespace {

class ToastTest : public ShellGame {
protected:
    void SetUp() override {
        ShellGame::SetUp();
        Boot().Frames(2);
        ui_ = UIManager::Instance();
        ASSERT_NE(ui_, nullptr);
    }
    UITips* Toast() { return dynamic_cast<UITips*>(ui_->uiTips.get()); }
    bool Showing() { return Toast() && Toast()->gameObject()->activeInHierarchy(); }
    UIManager* ui_ = nullptr;
};

TEST_F(ToastTest, FirstToastShowsDriftsFadesAndHides) {
    ui_->ShowTips("No advertising", 1);
    ASSERT_NE(Toast(), nullptr);
    EXPECT_EQ(Toast()->gameObject()->parent(), ui_->gameObject());  // the normal layer
    EXPECT_EQ(Toast()->txtTips->text(), "No advertising");
    host_->Wait(0.5);
    EXPECT_TRUE(Showing());
    EXPECT_GT(Toast()->bg->transform().localPosition().y, 5);
    EXPECT_FLOAT_EQ(Toast()->bg->color.a, 1);
    host_->Wait(1.0);
    EXPECT_LT(Toast()->txtTips->color.a, 1);
    host_->Wait(0.6);
    EXPECT_FALSE(Showing());
    // Hidden, it is back at the centre and opaque for the next message.
    EXPECT_FLOAT_EQ(Toast()->bg->transform().localPosition().y, 0);
    EXPECT_FLOAT_EQ(Toast()->txtTips->color.a, 1);
}

TEST_F(ToastTest, ANewMessageReplacesTheOneOnShow) {
    ui_->ShowTips("first", 1);
    host_->Wait(0.5);
    UITips* toast = Toast();
    ui_->ShowTips("second", 1);
    EXPECT_EQ(Toast(), toast);  // one toast, reused
    EXPECT_EQ(toast->txtTips->text(), "second");
    EXPECT_FLOAT_EQ(toast->bg->transform().localPosition().y, 0);
    host_->Wait(1.9);
    EXPECT_TRUE(Showing());
    host_->Wait(0.2);
    EXPECT_FALSE(Showing());
}

TEST_F(ToastTest, NoStayFadesAtOnceAndIsGoneAfterASecond) {
    ui_->ShowTips("quick", 0);
    host_->Wait(0.9);
    EXPECT_TRUE(Showing());
    host_->Wait(0.2);
    EXPECT_FALSE(Showing());
}

}  // namespace
}  // namespace game
