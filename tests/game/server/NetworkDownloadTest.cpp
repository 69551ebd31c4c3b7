// The resumable download against a loopback server that serves the file slowly, with ranges.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/game/server/ServerGame.h"

namespace game {
namespace {

using test_support::LoopbackServer;
using namespace TalvikFW;

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class NetworkDownload : public ServerGame {
protected:
    void SetUp() override {
        ServerGame::SetUp();
        served_.resize(300 * 1024);
        for (size_t i = 0; i < served_.size(); ++i) served_[i] = static_cast<char>((i * 131) ^ (i >> 9));
    }
    eng::TestHost& Boot(LoopbackServer& server) { return BootWith(server); }
    std::string served_;
};

TEST_F(NetworkDownload, PausesAndResumesFromTheFilesLength) {
    LoopbackServer server;
    ASSERT_TRUE(server.ok());
    // The server stops at 40 KiB until the test lets it go on: the pause lands there exactly.
    const int64_t held = 40 * 1024;
    auto gate = std::make_shared<LoopbackServer::Gate>();
    server.ServeFile("/static/pack.bin", served_, 8 * 1024, 0, true, gate, static_cast<size_t>(held));
    auto& host = Boot(server);
    const std::string path = File("downloads/packs/pack.bin");  // the folders do not exist yet
    const int64_t total = static_cast<int64_t>(served_.size());
    int64_t lastNow = -1, lastTotal = -1;
    int calls = 0;
    auto progress = [&](int64_t now, int64_t t) {
        ++calls;
        EXPECT_GE(now, lastNow);
        lastNow = now;
        lastTotal = t;
    };
    Net().DownloadFile(server.url("/static/pack.bin"), path, progress);
    ASSERT_TRUE(FramesUntil([&] { return lastNow == held && gate->waiting() == 1; }));
    Net().Pause = true;
    host.Frames(5);
    const int64_t paused = static_cast<int64_t>(std::filesystem::file_size(path));
    EXPECT_EQ(lastTotal, total);
    EXPECT_EQ(paused, held);
    EXPECT_EQ(paused, lastNow);
    gate->Release();
    host.Frames(20);
    EXPECT_EQ(static_cast<int64_t>(std::filesystem::file_size(path)), paused);  // nothing after the pause
    EXPECT_TRUE(ReadAll(path) == served_.substr(0, static_cast<size_t>(paused)));

    Net().Pause = false;
    Net().DownloadFile(server.url("/static/pack.bin"), path, progress);
    ASSERT_TRUE(FramesUntil([&] { return lastNow >= total; }));
    EXPECT_EQ(lastNow, total);
    EXPECT_TRUE(ReadAll(path) == served_) << "the file differs from the served bytes";
    const auto requests = server.requests("/static/pack.bin");
    ASSERT_EQ(requests.size(), 4u);  // HEAD, GET, HEAD, GET
    EXPECT_EQ(requests[0].method, "HEAD");
    EXPECT_EQ(requests[1].range, "bytes=0-" + std::to_string(total));
    EXPECT_EQ(requests[3].range, "bytes=" + std::to_string(paused) + "-" + std::to_string(total));

    // Complete already: one call back with the whole length, no GET.
    calls = 0;
    Net().DownloadFile(server.url("/static/pack.bin"), path, progress);
    ASSERT_TRUE(FramesUntil([&] { return calls > 0; }));
    EXPECT_EQ(lastNow, total);
    EXPECT_EQ(server.hits("/static/pack.bin"), 5);
}

TEST_F(NetworkDownload, AServerThatIgnoresTheRangeStillGivesTheRightFile) {
    LoopbackServer server;
    ASSERT_TRUE(server.ok());
    server.ServeFile("/static/pack.bin", served_, 64 * 1024, 1, false);
    Boot(server);
    const std::string path = File("pack.bin");
    const size_t held = 100 * 1024;
    std::ofstream(path, std::ios::binary) << served_.substr(0, held);
    int64_t lastNow = 0;
    Net().DownloadFile(server.url("/static/pack.bin"), path, [&](int64_t now, int64_t) { lastNow = now; });
    ASSERT_TRUE(FramesUntil([&] { return lastNow >= static_cast<int64_t>(served_.size()); }));
    host_->Frames(5);
    EXPECT_EQ(std::filesystem::file_size(path), served_.size());
    EXPECT_TRUE(ReadAll(path) == served_) << "the file differs from the served bytes";
    EXPECT_EQ(server.requests("/static/pack.bin").back().range,
              "bytes=102400-" + std::to_string(served_.size()));
}

TEST_F(NetworkDownload, AFailedHeadIsLoggedAndEndsIt) {
    LoopbackServer server;
    ASSERT_TRUE(server.ok());
    auto& host = Boot(server);
    host.ExpectError("DownloadFile: ");
    int calls = 0;
    Net().DownloadFile(server.url("/static/missing.bin"), File("missing.bin"),
                       [&](int64_t, int64_t) { ++calls; });
    ASSERT_TRUE(FramesUntil([&] { return host.LogContains("HTTP 404"); }));
    host.Frames(30);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(std::filesystem::exists(File("missing.bin")));
}

TEST_F(NetworkDownload, AnErrorPageNeverGoesIntoTheFile) {
    LoopbackServer server;
    ASSERT_TRUE(server.ok());
    // The HEAD gives the file's length, the GET an error page with a body of its own.
    auto errorOnGet = [this](int status) {
        return [this, status](const LoopbackServer::Request& r) {
            if (r.method == "HEAD") return LoopbackServer::Answer{200, served_, 0};
            return LoopbackServer::Answer{status, "<html>the error page</html>", 0};
        };
    };
    for (int status : {404, 416, 500}) server.Route("/static/" + std::to_string(status), errorOnGet(status));
    auto& host = Boot(server);
    host.ExpectError("DownloadFile: ");
    const size_t held = 1000;
    for (int status : {404, 416, 500}) {
        const std::string path = File("pack-" + std::to_string(status) + ".bin");
        std::ofstream(path, std::ios::binary) << served_.substr(0, held);
        int64_t lastNow = -1;
        Net().DownloadFile(server.url("/static/" + std::to_string(status)), path,
                           [&](int64_t now, int64_t) { lastNow = now; });
        ASSERT_TRUE(FramesUntil([&] { return host.LogContains("answered HTTP " + std::to_string(status)); }))
            << status;
        host.Frames(10);
        EXPECT_EQ(std::filesystem::file_size(path), held) << status;
        EXPECT_TRUE(ReadAll(path) == served_.substr(0, held)) << status;
        EXPECT_LE(lastNow, static_cast<int64_t>(held)) << status;
    }
}

}  // namespace
}  // namespace game
