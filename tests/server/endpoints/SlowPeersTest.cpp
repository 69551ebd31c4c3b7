// Slow, idle and greedy peers against the server: they cost it sockets, never the answers of the
// game's requests. Counts are asserted, not times: every wait below is a generous upper bound.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include <atomic>
#include <thread>

#include "tests/server/endpoints/ServerFixture.h"

namespace {

using namespace srvtest;

// A connection to the server from a loopback address of its own (127.0.0.x), so that peers can
// be told apart by address on one machine.
struct Peer {
    int fd = -1;
    Peer(const std::string& from, int port) { Connect(from, port); }
    ~Peer() { Close(); }
    void Connect(const std::string& from, int port) {
        Close();
        fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        inet_pton(AF_INET, from.c_str(), &a.sin_addr);
        bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(static_cast<uint16_t>(port));
        inet_pton(AF_INET, "127.0.0.1", &to.sin_addr);
        if (connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) Close();
    }
    bool Send(std::string_view bytes) {
        return fd >= 0 &&
               send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
    }
    // True once the server has closed its side (waits at most `ms`).
    bool ClosedByServer(int ms = 30000) {
        pollfd p{fd, POLLIN, 0};
        if (fd < 0 || poll(&p, 1, ms) <= 0) return fd < 0;
        char b[256];
        ssize_t n = recv(fd, b, sizeof b, MSG_DONTWAIT);
        while (n > 0) n = recv(fd, b, sizeof b, MSG_DONTWAIT);
        return n == 0 || (n < 0 && errno != EAGAIN);
    }
    void Close() {
        if (fd >= 0) close(fd);
        fd = -1;
    }
};

// Waits (at most 30 s) until `done` holds.
template <typename Done>
bool Eventually(Done done) {
    for (int i = 0; i < 3000; ++i) {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return done();
}

std::string Address(int n) {
    return "127.0.0." + std::to_string(n);
}

class SlowPeers : public ServerFixture {
protected:
    void SetUp() override {}
    void StartLimited(srv::Clock deadlines = srv::ServerApp::SteadyClock) {
        srv::Settings settings = MakeSettings(dir_.File("slow.db"));
        settings.connections.perAddress = 8;
        settings.connections.headerSeconds = 5;
        settings.connections.requestSeconds = 10;
        settings.connections.workers = 2;  // as few as a small machine has
        auto store = srv::Store::Open(settings);
        app_ = std::make_unique<srv::ServerApp>(
            std::move(settings), std::move(store), [] { return kNow; }, std::move(deadlines));
        ASSERT_TRUE(app_->Bind());
        app_->Start();
        client_ = std::make_unique<SignedClient>(app_->Ports()[0]);
        steps_.client = client_.get();
    }
    int Port() { return app_->Ports()[0]; }
};

TEST_F(SlowPeers, AHundredSlowOrIdleConnectionsLeaveTheGamesRequestsAnswered) {
    StartLimited();
    std::vector<std::unique_ptr<Peer>> idle, trickle, shortBody;
    // 40 that say nothing, 10 from each of four addresses (two of each are over the bound).
    for (int i = 0; i < 40; ++i) idle.push_back(std::make_unique<Peer>(Address(2 + i / 10), Port()));
    // 40 that send their headers one byte at a time and never finish them.
    for (int i = 0; i < 40; ++i) trickle.push_back(std::make_unique<Peer>(Address(6 + i / 5), Port()));
    // 20 whose body promises 100 bytes and brings 10.
    for (int i = 0; i < 20; ++i) {
        shortBody.push_back(std::make_unique<Peer>(Address(14 + i / 5), Port()));
        shortBody.back()->Send(
            "POST /api/api/date.php? HTTP/1.1\r\nHost: x\r\nContent-Length: 100\r\n\r\n0123456789");
    }
    std::atomic<bool> stop{false};
    std::thread slow([&] {
        const std::string header =
            "POST /api/api/date.php? HTTP/1.1\r\nHost: x\r\nX-Pad: " + std::string(8000, 'p');
        std::vector<std::size_t> at(trickle.size(), 0);
        while (!stop) {
            for (std::size_t i = 0; i < trickle.size(); ++i) {
                // Dropped by the server: come back, as an attacker would.
                if (!trickle[i]->Send(std::string_view(&header[at[i] % header.size()], 1))) {
                    trickle[i]->Connect(Address(6 + static_cast<int>(i) / 5), Port());
                    at[i] = 0;
                }
                ++at[i];
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    });

    // The game's requests, from the game's own address, all answered.
    int answered = 0;
    for (int i = 0; i < 10; ++i) {
        std::string name = "player" + std::to_string(i);
        if (Register(name, "pw").Code() != 1) break;
        if (C().Post("/api/api/date.php?", {}).Code() != 1) break;
        ++answered;
    }
    stop = true;
    slow.join();
    EXPECT_EQ(answered, 10);
}

TEST_F(SlowPeers, OneAddressKeepsAtMostItsBoundOfConnections) {
    StartLimited([] { return int64_t{0}; });  // no deadline passes during this test
    std::vector<std::unique_ptr<Peer>> peers;
    int turnedAway = 0;
    for (int i = 1; i <= 20; ++i) {
        peers.push_back(std::make_unique<Peer>(Address(20), Port()));
        if (i <= 8) {
            ASSERT_TRUE(Eventually([&] { return app_->OpenConnections() == static_cast<std::size_t>(i); }))
                << i;
        } else {
            turnedAway += peers.back()->ClosedByServer();
        }
    }
    EXPECT_EQ(turnedAway, 12);
    EXPECT_EQ(app_->OpenConnections(), 8u);
    // Another address is served as ever, and the held ones are still open.
    EXPECT_EQ(C().Post("/api/api/date.php?", {}).Code(), 1);
    EXPECT_TRUE(Eventually([&] { return app_->OpenConnections() == 8; }));
    for (int i = 0; i < 8; ++i) EXPECT_FALSE(peers[i]->ClosedByServer(0)) << i;
}

TEST_F(SlowPeers, HeadersAndBodiesThatComeTooSlowlyAreDropped) {
    std::atomic<int64_t> now{1000};
    StartLimited([&] { return now.load(); });
    Peer noHeaders(Address(30), Port()), noBody(Address(31), Port()), silent(Address(32), Port());
    ASSERT_TRUE(noHeaders.Send("POST /api/api/date.php? HTTP/1.1\r\nHost: x\r\n"));
    ASSERT_TRUE(
        noBody.Send("POST /api/api/date.php? HTTP/1.1\r\nHost: x\r\nContent-Length: 100\r\n\r\n0123"));
    ASSERT_TRUE(Eventually([&] { return app_->OpenConnections() == 3; }));
    now += 4;
    EXPECT_EQ(C().Post("/api/api/date.php?", {}).Code(), 1);  // a whole request in time is answered
    EXPECT_TRUE(Eventually([&] { return app_->OpenConnections() == 3; }));
    now += 1;  // the headers' deadline: those without them are dropped
    EXPECT_TRUE(noHeaders.ClosedByServer());
    EXPECT_TRUE(silent.ClosedByServer());
    EXPECT_TRUE(Eventually([&] { return app_->OpenConnections() == 1; }));
    now += 5;  // the whole request's deadline
    EXPECT_TRUE(noBody.ClosedByServer());
    EXPECT_TRUE(Eventually([&] { return app_->OpenConnections() == 0; }));
}

TEST_F(SlowPeers, APeerThatDoesNotTakeItsAnswerIsDropped) {
    std::atomic<int64_t> now{1000};
    srv::Settings settings = MakeSettings(dir_.File("write.db"));
    settings.maxBodyBytes = 16 << 20;
    auto store = srv::Store::Open(settings);
    app_ = std::make_unique<srv::ServerApp>(
        std::move(settings), std::move(store), [] { return kNow; }, [&] { return now.load(); });
    ASSERT_TRUE(app_->Bind());
    app_->Start();
    client_ = std::make_unique<SignedClient>(Port());
    steps_.client = client_.get();
    Session s = SignIn("s1", "ann");
    // More than the system buffers between the two ends hold, so the answer cannot all be sent.
    const std::string blob(8 << 20, 'Q');
    ASSERT_EQ(Save("s1", "ann", s, blob, 1).Code(), 1);

    Peer reader(Address(50), Port());
    int small = 4096;
    setsockopt(reader.fd, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
    srv::Fields f{
        {"time", std::to_string(kNow + kOffset)}, {"secret", s.secret}, {"mname", "ann"}, {"pwd", s.token}};
    std::string target = "/game/s1/data.html?act=load3";
    for (const auto& [k, v] : f) target += "&" + k + "=" + srv::FormEncode(v);
    target += "&sign=" + srv::SignFields(f, kKey);
    ASSERT_TRUE(reader.Send("POST " + target + " HTTP/1.1\r\nHost: x\r\nContent-Length: 0\r\n\r\n"));
    pollfd p{reader.fd, POLLIN, 0};
    ASSERT_GT(poll(&p, 1, 30000), 0);  // the answer has begun
    now += 10;                         // the write deadline
    ASSERT_TRUE(Eventually([&] { return app_->OpenConnections() == 0; }));
    std::size_t got = 0;
    char b[65536];
    for (ssize_t n; (n = recv(reader.fd, b, sizeof b, 0)) > 0;) got += static_cast<std::size_t>(n);
    EXPECT_LT(got, blob.size());
}

TEST_F(SlowPeers, MalformedFramingIsRefusedBeforeAnyWork) {
    StartLimited();
    struct Case {
        const char* what;
        std::string request;
        const char* status;
    } cases[] = {
        {"chunked body", "POST /api/api/date.php? HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n",
         " 411 "},
        {"two lengths", "POST /x HTTP/1.1\r\nContent-Length: 1\r\nContent-Length: 2\r\n\r\nab", " 400 "},
        {"length not a number", "POST /x HTTP/1.1\r\nContent-Length: 1x\r\n\r\na", " 400 "},
        {"body over the limit", "POST /x HTTP/1.1\r\nContent-Length: 999999999\r\n\r\n", " 413 "},
        {"headers over the limit", "POST /x HTTP/1.1\r\nX-Pad: " + std::string(20000, 'p'), " 431 "},
    };
    for (const Case& c : cases) {
        Peer p(Address(40), Port());
        ASSERT_TRUE(p.Send(c.request)) << c.what;
        pollfd w{p.fd, POLLIN, 0};
        ASSERT_GT(poll(&w, 1, 30000), 0) << c.what;
        char b[512] = {};
        ssize_t n = recv(p.fd, b, sizeof b - 1, 0);
        ASSERT_GT(n, 0) << c.what;
        EXPECT_NE(std::string(b).find(c.status), std::string::npos) << c.what << ": " << b;
    }
}

}  // namespace
