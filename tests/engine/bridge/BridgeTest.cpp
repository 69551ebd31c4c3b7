// The Java-bridge layer: proxies forward by method name and argument types; the recording bridge
// keeps calls in order and answers boolean calls from its table.
#include <gtest/gtest.h>

#include "engine/bridge/JavaProxy.h"
#include "engine/bridge/RecordingBridge.h"
#include "engine/core/Log.h"

using namespace eng;

namespace {

class Probe : public JavaProxy {
public:
    Probe() : JavaProxy("com.example.Gate$Probe") {
        Bind("onReward", {}, [this](const std::vector<JavaValue>&) { calls.push_back("onReward()"); });
        Bind("onReward", {JavaValue::Type::Double}, [this](const std::vector<JavaValue>& a) {
            calls.push_back("onReward(" + std::to_string(a[0].Double()) + ")");
        });
    }
    std::vector<std::string> calls;
};

TEST(JavaProxy, ForwardsByNameAndArgumentTypes) {
    Log::SetConsoleEnabled(false);
    std::vector<std::string> errors;
    int hook = Log::AddHook([&](const std::string& m, const std::string&, LogType t) {
        if (t == LogType::Error) errors.push_back(m);
    });
    Probe p;
    EXPECT_TRUE(p.Invoke("onReward", {}));
    EXPECT_TRUE(p.Invoke("onReward", {0.5}));
    // Same name, other types; unknown name: no call, a logged error naming the interface.
    EXPECT_FALSE(p.Invoke("onReward", {int32_t{1}}));
    EXPECT_FALSE(p.Invoke("onClosed", {}));
    EXPECT_EQ(p.calls, (std::vector<std::string>{"onReward()", "onReward(0.500000)"}));
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("com.example.Gate$Probe"), std::string::npos);
    Log::RemoveHook(hook);
    Log::SetConsoleEnabled(true);
}

TEST(JavaValue, KeepsItsTypeAndReadsZeroForAnother) {
    auto proxy = std::make_shared<Probe>();
    const std::vector<std::pair<JavaValue, JavaValue::Type>> cases = {
        {"text", JavaValue::Type::String},   {int32_t{3}, JavaValue::Type::Int},
        {int64_t{3}, JavaValue::Type::Long}, {2.5, JavaValue::Type::Double},
        {true, JavaValue::Type::Boolean},    {std::vector<int64_t>{1, 2}, JavaValue::Type::LongArray},
        {proxy, JavaValue::Type::Proxy},
    };
    for (auto& [v, t] : cases) EXPECT_EQ(v.type(), t);
    EXPECT_EQ(JavaValue("x").Int(), 0);
    EXPECT_EQ(JavaValue(int32_t{7}).String(), "");
    EXPECT_EQ(JavaValue(proxy).Proxy(), proxy);
    EXPECT_EQ(JavaValue(std::shared_ptr<Probe>()).Proxy(), nullptr);
    EXPECT_FALSE(JavaValue(int32_t{1}) == JavaValue(int64_t{1})) << "an int is no long";
}

TEST(RecordingBridge, RecordsInOrderAndAnswersFromItsTable) {
    auto bridge = std::make_shared<RecordingBridge>();
    JavaBridge::SetCurrent(bridge);
    EXPECT_EQ(JavaBridge::Current(), bridge);
    bridge->SetResult("RewardAdIsReady", true);
    EXPECT_TRUE(bridge->CallStatic("a.B", "Event", {"LEVEL", "1", "ENTER"}));
    EXPECT_TRUE(bridge->CallStaticBool("a.B", "RewardAdIsReady", {}));
    EXPECT_FALSE(bridge->CallStaticBool("a.B", "CheckLogin", {}));
    auto calls = bridge->calls();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].method, "Event");
    EXPECT_EQ(calls[0].args, (std::vector<JavaValue>{"LEVEL", "1", "ENTER"}));
    EXPECT_FALSE(calls[0].wantsResult);
    EXPECT_TRUE(calls[1].wantsResult);
    JavaBridge::SetCurrent(nullptr);
    EXPECT_EQ(JavaBridge::Current(), nullptr);
}

}  // namespace
