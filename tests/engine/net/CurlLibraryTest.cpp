// libcurl is opened with the first pump, not at start-up: a run that never asks for anything loads
// none of its libraries, and the first pump's requests still work.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/net/CurlLibrary.h"
#include "engine/net/HttpPump.h"

namespace eng::net {
namespace {

bool Mapped(const std::string& part) {
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line))
        if (line.find(part) != std::string::npos) return true;
    return false;
}

TEST(CurlLibrary, OpensWithTheFirstPumpOnly) {
    if (CurlLibrary::Loaded()) GTEST_SKIP() << "an earlier test of this process made a pump";
    EXPECT_FALSE(HttpPump::Started());
    EXPECT_FALSE(Mapped("libcurl")) << "libcurl is loaded at start-up";
    HttpPump::PollIfStarted();  // what every offline frame does
    EXPECT_FALSE(Mapped("libcurl"));

    HttpPump& pump = HttpPump::Instance();
    EXPECT_TRUE(CurlLibrary::Loaded());
    EXPECT_TRUE(Mapped("libcurl"));
    // A request it cannot send ends with curl's own reason, as before.
    HttpRequestPtr r = pump.Get("unsupported://nowhere");
    for (int i = 0; i < 100 && !r->IsDone(); ++i) pump.Poll();
    ASSERT_TRUE(r->IsDone());
    EXPECT_FALSE(r->error().empty());
    HttpPump::ResetForTests();
}

}  // namespace
}  // namespace eng::net
