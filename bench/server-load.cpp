// Signed requests per second against the reference server on loopback, with its SQLite store and
// with PostgreSQL: each client signs in once, then repeats the game's mix of the server clock, a
// cloud save and a cloud load. Usage: server-load [seconds per store] [clients]
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>

#include "engine/core/Log.h"
#include "server/src/ServerApp.h"
#include "tests/server/PostgresInstance.h"
#include "tests/server/SignedClient.h"

namespace {

using namespace srvtest;
using Clock = std::chrono::steady_clock;

struct Tally {
    std::vector<double> ms[3];  // clock, save, load
    long failures = 0;
};

double Percentile(std::vector<double>& v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<std::size_t>(p * static_cast<double>(v.size())))];
}

void Client(int port, int index, Clock::time_point end, Tally& tally) {
    SignedClient c(port);
    c.UseRealClock();
    std::string name = "bench" + std::to_string(index);
    std::string signIn =
        c.Post("/account/user.html?act=reg", {{"mname", name}, {"pass", "pw"}}).answer.value("t", "");
    Reply login = c.Post("/game/s1/server.html?act=login",
                         {{"mname", name}, {"apkname", "x"}, {"openid", "adid"}, {"token", signIn}});
    std::string secret = login.answer.value("secret", "");
    std::string token =
        c.Post("/game/s1/data.html?act=load3", {{"secret", secret}, {"mname", name}, {"pwd", ""}})
            .answer.value("gamedata_pwd", "");
    // About the size of a real record's blob.
    std::string blob(2400, 'Q');
    for (int v = 1; Clock::now() < end; ++v) {
        auto timed = [&](int kind, auto&& call) {
            auto t0 = Clock::now();
            Reply r = call();
            tally.ms[kind].push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
            if (!r.verified || r.Code() < 1) ++tally.failures;
            return r;
        };
        timed(0, [&] { return c.Post("/api/api/date.php?", {{"sid", "1"}, {"uid", "s1" + name}}); });
        timed(1, [&] {
            return c.Post("/game/s1/data.html?act=save4",
                          {{"secret", secret},
                           {"mname", name},
                           {"gamedata_data", blob},
                           {"gamedata_savever", std::to_string(v)},
                           {"gamedata_pwd", token},
                           {"gamedata_pid", "11"}},
                          "gamedata_data");
        });
        Reply l = timed(2, [&] {
            return c.Post("/game/s1/data.html?act=load3",
                          {{"secret", secret}, {"mname", name}, {"pwd", token}});
        });
        token = l.answer.value("gamedata_pwd", token);
    }
}

void Run(const char* label, const std::string& database, int seconds, int clients) {
    srv::Settings settings = MakeSettings(database);
    srv::ServerApp app(settings, srv::Store::Open(settings));
    if (!app.Bind()) return;
    app.Start();
    std::vector<Tally> tallies(static_cast<std::size_t>(clients));
    std::vector<std::thread> threads;
    auto start = Clock::now();
    auto end = start + std::chrono::seconds(seconds);
    for (int i = 0; i < clients; ++i)
        threads.emplace_back(Client, app.Ports()[0], i, end, std::ref(tallies[i]));
    for (auto& t : threads) t.join();
    double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    Tally all;
    for (Tally& t : tallies) {
        for (int k = 0; k < 3; ++k) all.ms[k].insert(all.ms[k].end(), t.ms[k].begin(), t.ms[k].end());
        all.failures += t.failures;
    }
    std::size_t total = all.ms[0].size() + all.ms[1].size() + all.ms[2].size();
    std::printf(
        "%s: %d clients, %.1f s: %.0f signed requests/s; p50/p99 ms: clock %.2f/%.2f, save %.2f/%.2f, "
        "load %.2f/%.2f; failures %ld\n",
        label, clients, elapsed, static_cast<double>(total) / elapsed, Percentile(all.ms[0], 0.5),
        Percentile(all.ms[0], 0.99), Percentile(all.ms[1], 0.5), Percentile(all.ms[1], 0.99),
        Percentile(all.ms[2], 0.5), Percentile(all.ms[2], 0.99), all.failures);
    app.Stop();
}

}  // namespace

int main(int argc, char** argv) {
    int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    int clients = argc > 2 ? std::max(1, std::atoi(argv[2])) : 8;
    eng::Log::SetConsoleEnabled(false);
    TempDir dir;
    Run("SQLite (WAL, synchronous=FULL)", dir.File("bench.db"), seconds, clients);
    auto& pg = PostgresInstance::Shared();
    if (pg.Available())
        Run("PostgreSQL (default durability)", pg.NewDatabase(), seconds, clients);
    else
        std::printf("PostgreSQL: skipped, %s\n", pg.Why().c_str());
    return 0;
}
