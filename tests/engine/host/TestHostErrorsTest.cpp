// The test host fails a scenario on every error it was not told to expect, and on an expected
// error that never came.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/host/TestHost.h"

namespace eng {
namespace {

TEST(TestHostErrors, UnexpectedAndMissedErrorsAreReported) {
    std::vector<std::string> reports;
    TestHost::SetFailureReporter([&reports](const std::string& m) { reports.push_back(m); });
    Log::SetConsoleEnabled(false);
    {
        TestHost::Setup s;
        s.expectErrors = {{"at start"}, {"maybe", TestHost::Times::AnyNumber}, {"never comes"}};
        s.config.boot = [](App&) { Log::Error("logged at start"); };
        TestHost host(s);
        ASSERT_TRUE(host.ok());
        host.ExpectError("sprite 'x' is missing");
        Log::Error("the sprite 'x' is missing");
        Log::Error("the sprite 'x' is missing");  // as often as it comes
        Log::Warning("warnings do not count");
        Log::Error("something else broke");
        Log::Exception("so did this");
    }
    Log::Error("after the host: not its business");
    Log::SetConsoleEnabled(true);
    TestHost::SetFailureReporter([](const std::string& m) { ADD_FAILURE() << m; });
    EXPECT_EQ(reports, (std::vector<std::string>{
                           "an error the test does not expect was logged: something else broke",
                           "an error the test does not expect was logged: so did this",
                           "an error the test expects was never logged: never comes",
                       }));
}

}  // namespace
}  // namespace eng
