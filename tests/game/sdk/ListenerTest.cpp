// The listeners: Java calls by name, handler slots, the iOS entry points and the offers' JSON.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "game/GameReset.h"
#include "game/sdk/TalvikApp.h"

using namespace game;

namespace {

class ListenerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetGame();
        eng::Log::SetConsoleEnabled(false);
    }
    void TearDown() override { eng::Log::SetConsoleEnabled(true); }
    std::vector<std::string> got;
};

TEST_F(ListenerTest, IosEntryPointsForwardToTheCurrentInstance) {
    auto str = [](auto... a) {
        std::string s;
        ((s += (s.empty() ? "" : ",") +
               [](auto v) {
                   if constexpr (std::is_convertible_v<decltype(v), std::string>)
                       return std::string(v);
                   else
                       return std::to_string(v);
               }(a)),
         ...);
        return s;
    };
    auto first = std::make_shared<SDKCallbackListener>(
        [&](const std::string&, bool, const std::string&, const std::string&) { got.push_back("old"); });
    auto init = std::make_shared<SDKCallbackListener>(
        [&](const std::string& id, bool org, const std::string& n, const std::string& g) {
            got.push_back("init:" + str(id, org, n, g));
        });
    auto pay = std::make_shared<OnPayListener>(
        [&](const std::string& o, const std::string& p) { got.push_back("payed:" + str(o, p)); },
        [&](int32_t c, const std::string& m) { got.push_back("error:" + str(c, m)); });
    auto login = std::make_shared<OnLoginListener>(
        [&](int32_t c, const std::string& u) { got.push_back("success:" + str(c, u)); },
        [&](int32_t c, const std::string& e) { got.push_back("fail:" + str(c, e)); });
    auto inters = std::make_shared<OnIntersListener>([&] { got.push_back("closed"); });
    auto cash = std::make_shared<CashoutCallbackListener>([&](bool ok) { got.push_back("cash:" + str(ok)); });
    auto purchased =
        std::make_shared<OnGetPurchasedListener>([&](bool ok) { got.push_back("purch:" + str(ok)); });
    auto gold = std::make_shared<GetGoldCashOutListener>(
        [&](const std::vector<CashOutData>& l) { got.push_back("offers:" + str(l.size())); });

    const std::vector<std::pair<std::function<void()>, std::string>> cases = {
        {[] { SDKCallbackListener::onIosResult("id", true, "Organic", "g"); }, "init:id,1,Organic,g"},
        {[] { OnPayListener::onIosResult("-2", "gold1"); }, "error:-2,gold1"},
        {[] { OnPayListener::onIosResult("77", "gold1"); }, "payed:77,gold1"},
        {[] { OnLoginListener::onIosResult(1, "uid"); }, "success:1,uid"},
        {[] { OnLoginListener::onIosResult(0, "uid"); }, "fail:0,uid"},
        {[] { OnLoginListener::onIosResult(2, "why"); }, "fail:2,why"},
        {[] { OnIntersListener::onIosResult(); }, "closed"},
        {[] { CashoutCallbackListener::onIosResult(true); }, "cash:1"},
        {[] { OnGetPurchasedListener::onIosResult(false); }, "purch:0"},
        {[] { GetGoldCashOutListener::onIosResult("[{\"gold\":5},{}]"); }, "offers:2"},
    };
    for (auto& [call, want] : cases) {
        got.clear();
        call();
        EXPECT_EQ(got, std::vector<std::string>{want});
    }
    // Once the current instance is gone, the entry point does nothing.
    init.reset();
    got.clear();
    SDKCallbackListener::onIosResult("id", true, "n", "g");
    EXPECT_TRUE(got.empty());
    EXPECT_EQ(SDKCallbackListener::Current(), nullptr);
}

TEST_F(ListenerTest, RewardIosEntriesNeedTheirSlotFilled) {
    auto reward =
        std::make_shared<OnRewardListener>([&](double r) { got.push_back("rev:" + std::to_string(r)); });
    EXPECT_TRUE(reward->hasRevenue);
    OnRewardListener::onIosResult();  // the result slot is empty
    OnRewardListener::onIosResult(0.25);
    EXPECT_EQ(got, std::vector<std::string>{"rev:0.250000"});
    int id = reward->result.Add([&] { got.push_back("plain"); });
    OnRewardListener::onIosResult();
    EXPECT_EQ(got.back(), "plain");
    reward->result.Remove(id);
    got.clear();
    OnRewardListener::onIosResult();
    EXPECT_TRUE(got.empty());
}

TEST_F(ListenerTest, JavaCallsReachEveryHandlerOfTheSlot) {
    auto pay = std::make_shared<OnPayListener>(
        [&](const std::string& o, const std::string& p) { got.push_back("a:" + o + "," + p); }, nullptr);
    pay->callbackOnPayed.Add([&](const std::string& o, const std::string&) { got.push_back("b:" + o); });
    EXPECT_TRUE(pay->Invoke("onPayed", {"7", "gold2"}));
    EXPECT_EQ(got, (std::vector<std::string>{"a:7,gold2", "b:7"}));
    // The error slot was built empty: a call is fine and does nothing.
    EXPECT_TRUE(pay->Invoke("onError", {int32_t{6}, "x"}));
    EXPECT_EQ(got.size(), 2u);
    EXPECT_EQ(pay->javaInterface(), "com.talvik.sdk.TalvikGate$OnPayListener");

    auto reward = std::make_shared<OnRewardListener>([&](double) { got.push_back("rev"); });
    EXPECT_TRUE(reward->Invoke("onReward", {1.0}));
    EXPECT_TRUE(reward->Invoke("onReward", {}));
    EXPECT_EQ(got.back(), "rev");
}

TEST_F(ListenerTest, GoldCashOutOffersAreReadFromTheArray) {
    std::vector<std::vector<CashOutData>> lists;
    GetGoldCashOutListener l([&](const std::vector<CashOutData>& list) { lists.push_back(list); });
    l.onResult("[]");
    ASSERT_EQ(lists.size(), 1u);
    EXPECT_TRUE(lists[0].empty());
    l.onResult(R"([{"country":"US","abbr":"USD","amount":1.5,"gold":100,"days":2,"watch":3,"extra":1}])");
    ASSERT_EQ(lists.size(), 2u);
    EXPECT_EQ(lists[1], (std::vector<CashOutData>{{"US", "USD", 1.5, 100, 2, 3}}));
    // Not an array, or broken text: logged, no handler.
    l.onResult("{}");
    l.onResult("[{");
    l.onResult("");
    EXPECT_EQ(lists.size(), 2u);
}

}  // namespace
