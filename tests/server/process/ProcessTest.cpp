// The server program itself: an acknowledged save survives kill -9, and several processes share one
// PostgreSQL database.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "tests/server/GameSteps.h"
#include "tests/server/PostgresInstance.h"
#include "tests/server/ServerProcess.h"

namespace {

using namespace srvtest;

// A blob that tells which save wrote it.
std::string BlobFor(int savever) {
    // The added million keeps the number at seven digits, so save 1 gives U0FWR1000001. That is 12
    // characters, a multiple of four, and the padding loop adds nothing for the numbers used here.
    std::string b = "U0FWR" + std::to_string(1000000 + savever);
    while (b.size() % 4) b += '=';
    return b;
}

TEST(ServerProgram, AnAcknowledgedSaveSurvivesKillNine) {
    TempDir dir;
    ServerProcess server(dir.path.string(), dir.File("server.db"));
    ASSERT_TRUE(server.Start()) << server.Log();
    SignedClient client = server.Client();
    GameSteps steps{&client};
    Session s = steps.SignIn("s2", "ann");
    ASSERT_FALSE(s.token.empty());
    ASSERT_EQ(steps.Save("s2", "ann", s, BlobFor(1), 1).Code(), 1);
    // SIGKILL cannot be caught, so no shutdown code runs in the server. Only what it had stored
    // before answering can be found again.
    server.Kill(SIGKILL);  // right after the answer came
    // The same object starts again on the same folder and database file, and the token from before
    // the kill must still open the save.
    ASSERT_TRUE(server.Start()) << server.Log();
    Reply r = steps.Load("s2", "ann", s);
    ASSERT_EQ(r.Code(), 1) << r.body;
    EXPECT_EQ(r.answer["gamedata_data"], BlobFor(1));
}

TEST(ServerProgram, KilledInTheMiddleOfSavesItKeepsTheLastAcknowledgedOne) {
    TempDir dir;
    ServerProcess server(dir.path.string(), dir.File("server.db"));
    ASSERT_TRUE(server.Start()) << server.Log();
    SignedClient client = server.Client();
    GameSteps steps{&client};
    Session s = steps.SignIn("s1", "ann");
    for (int round = 0; round < 3; ++round) {
        std::atomic<int> acknowledged{0};
        std::atomic<bool> stop{false};
        // Rounds count from 1, 100001 and 200001, so save numbers keep rising from one round to
        // the next.
        int base = round * 100000;
        std::thread saver([&] {
            // The thread signs through its own client and leaves the outer one to the main thread.
            // It reads s by reference, which holds because s.token changes only after the join.
            SignedClient own = server.Client();
            GameSteps mine{&own};
            for (int v = base + 1; !stop; ++v) {
                if (mine.Save("s1", "ann", s, BlobFor(v), v).Code() != 1) break;
                // Raised only after the answer code was 1, so the counter never runs ahead of what
                // the server has confirmed.
                acknowledged = v;
            }
        });
        while (acknowledged < base + 20) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // At least 20 saves of this round have been confirmed by now, so the kill falls into
        // running traffic.
        server.Kill(SIGKILL);
        stop = true;
        saver.join();
        // Started only after the saver has joined. Otherwise it could save into the new process
        // and move the counter while the checks below read it.
        ASSERT_TRUE(server.Start()) << server.Log();
        Reply r = steps.Load("s1", "ann", s);
        // Loading hands out a token that the next round's saves have to carry. The default covers
        // an answer without that field, so the code check below can report the refusal.
        s.token = r.answer.value("gamedata_pwd", "");
        ASSERT_EQ(r.Code(), 1) << r.body;
        // The save in flight at the kill may have landed too; nothing acknowledged may be missing.
        int64_t kept = r.answer["gamedata_savever"];
        EXPECT_GE(kept, acknowledged.load());
        // The saver waits for each answer before it sends again, so at most one save is
        // unconfirmed: with 37 acknowledged, 37 or 38 may be kept.
        EXPECT_LE(kept, acknowledged.load() + 1);
        // The text must belong to the kept number, which rules out a new number stored beside old
        // data.
        EXPECT_EQ(r.answer["gamedata_data"], BlobFor(static_cast<int>(kept)));
    }
}

TEST(ServerProgram, TwoProcessesShareOnePostgresDatabase) {
    auto& pg = PostgresInstance::Shared();
    if (!pg.Available()) GTEST_SKIP() << "PostgreSQL cannot start here: " << pg.Why();
    TempDir dir;
    std::string database = pg.NewDatabase();
    ServerProcess one(dir.path.string(), database, "one"), two(dir.path.string(), database, "two");
    ASSERT_TRUE(one.Start()) << one.Log();
    ASSERT_TRUE(two.Start()) << two.Log();
    SignedClient c1 = one.Client(), c2 = two.Client();
    GameSteps through1{&c1}, through2{&c2};

    Session s = through1.SignIn("s2", "ann");  // account and game server through the first process
    ASSERT_EQ(through1.Save("s2", "ann", s, BlobFor(7), 7).Code(), 1);
    // The second process must accept a token the first one handed out and return the save made
    // there.
    Reply r = through2.Load("s2", "ann", s);
    ASSERT_EQ(r.Code(), 1) << r.body;
    EXPECT_EQ(r.answer["gamedata_data"], BlobFor(7));
    // The token handed out by the second process is the one the first now demands.
    EXPECT_EQ(through1.Save("s2", "ann", s, BlobFor(8), 8).Code(), -2);
    // Until here s carries the token from before the load, hence the -2. The same save passes once
    // the new token is in place.
    s.token = r.answer["gamedata_pwd"];
    EXPECT_EQ(through1.Save("s2", "ann", s, BlobFor(8), 8).Code(), 1);
    EXPECT_EQ(through2.Register("ann", "again").Code(), -2);
    EXPECT_EQ(through2.Login("ann", "pw ann").Code(), 1);
}

TEST(ServerProgram, RefusesToStartWithoutAUsableKey) {
    TempDir dir;
    // The temporary stream is destroyed at the end of this statement, so the file is written out
    // and closed before the program reads it.
    std::ofstream(dir.File("bad.json")) << R"({"key": "", "loginCheck": "x"})";
    std::string command = std::string(QQ_SERVER_EXE) + " --config " + dir.File("bad.json") + " >" +
                          dir.File("out.txt") + " 2>&1";
    EXPECT_NE(std::system(command.c_str()), 0);
    std::ifstream in(dir.File("out.txt"));
    std::string out((std::istreambuf_iterator<char>(in)), {});
    // A failing exit is not enough: the output must also name the setting at fault.
    EXPECT_NE(out.find("\"key\""), std::string::npos) << out;
}

TEST(ServerProgram, NewConfigWritesAFreshPrivateSettingsFile) {
    TempDir dir;
    // The test does not create the folder sub, so the program has to do it when it writes the
    // file.
    std::string path = dir.File("sub/server.json");
    std::string command = "timeout 5 " + std::string(QQ_SERVER_EXE) + " --config " + path +
                          " --new-config --bogus >/dev/null 2>&1";
    std::system(command.c_str());
    EXPECT_FALSE(std::filesystem::exists(path));  // a wrong switch writes nothing
    // The program then serves until the timeout ends it (or stops at once when its port is taken).
    command = "timeout -s KILL 3 " + std::string(QQ_SERVER_EXE) + " --config " + path +
              " --new-config >/dev/null 2>&1";
    std::system(command.c_str());
    ASSERT_TRUE(std::filesystem::exists(path));
    auto perms = std::filesystem::status(path).permissions();
    EXPECT_EQ(perms & (std::filesystem::perms::group_all | std::filesystem::perms::others_all),
              std::filesystem::perms::none);
    std::string error;
    EXPECT_TRUE(srv::Settings::Load(path, error)) << error;
}

}  // namespace
