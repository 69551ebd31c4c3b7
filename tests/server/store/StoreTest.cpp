// The store's rules, the same on SQLite and on PostgreSQL.
#include <gtest/gtest.h>

#include <thread>

#include "server/src/PostgresStore.h"
#include "server/src/SqliteStore.h"
#include "tests/server/PostgresInstance.h"
#include "tests/server/TestSettings.h"

namespace {

using namespace srvtest;
using srv::LoadResult;

class StoreTest : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        if (GetParam() == "sqlite") {
            store_ = std::make_unique<srv::SqliteStore>(dir_.File("store.db"));
        } else {
            auto& pg = PostgresInstance::Shared();
            if (!pg.Available()) GTEST_SKIP() << "PostgreSQL cannot start here: " << pg.Why();
            store_ = std::make_unique<srv::PostgresStore>(pg.NewDatabase());
        }
    }
    srv::Store& S() { return *store_; }

    TempDir dir_;
    std::unique_ptr<srv::Store> store_;
};

TEST_P(StoreTest, AccountsAreUniqueAndKeepOnlyAHash) {
    auto hash = srv::PasswordHash::Make("secret pw", 1000);
    EXPECT_TRUE(S().AddAccount("ann", hash));
    EXPECT_FALSE(S().AddAccount("ann", srv::PasswordHash::Make("other", 1000)));
    auto found = S().FindAccount("ann");
    ASSERT_TRUE(found);
    EXPECT_TRUE(found->Matches("secret pw"));
    EXPECT_FALSE(found->Matches("secret pw "));
    EXPECT_EQ(found->hash.find("secret"), std::string::npos);
    EXPECT_FALSE(S().FindAccount("bob"));
}

TEST_P(StoreTest, APasswordChangesOnlyOverTheHashItWasCheckedAgainst) {
    ASSERT_TRUE(S().AddAccount("ann", srv::PasswordHash::Make("old", 1000)));
    auto current = *S().FindAccount("ann");
    EXPECT_TRUE(S().ChangePassword("ann", current, srv::PasswordHash::Make("new", 1000)));
    EXPECT_TRUE(S().FindAccount("ann")->Matches("new"));
    // A second change that checked the same old hash comes too late.
    EXPECT_FALSE(S().ChangePassword("ann", current, srv::PasswordHash::Make("other", 1000)));
    EXPECT_TRUE(S().FindAccount("ann")->Matches("new"));
    EXPECT_FALSE(S().ChangePassword("bob", current, srv::PasswordHash::Make("x", 1000)));

    EXPECT_EQ(S().SignInFloor("ann"), 0);
    S().RaiseSignInFloor("ann", 100);
    S().RaiseSignInFloor("ann", 50);  // never back
    EXPECT_EQ(S().SignInFloor("ann"), 100);
    EXPECT_EQ(S().SignInFloor("bob"), 0);
}

TEST_P(StoreTest, RankingsKeepTheBestLineOfEachUserAndProveTheNickname) {
    S().LoginUser("s1", "ann", "a");
    S().LoginUser("s1", "bob", "b");
    S().SetNickname("s1", "ann", "a", "Ann");
    S().SetNickname("s1", "bob", "b", "Bob");
    auto up = [&](const char* nick, const char* secret, int64_t end, int64_t ceng, const char* country) {
        return S().UploadRank("s1", {nick, secret, 1, end, ceng, country, "EU", "e1", ""}, 10);
    };
    EXPECT_TRUE(up("Ann", "a", 7, 30, "FI"));
    EXPECT_TRUE(up("Ann", "a", 7, 20, "FI"));
    EXPECT_TRUE(up("Bob", "b", 7, 40, "SE"));
    EXPECT_TRUE(up("Ann", "a", 14, 5, "FI"));
    EXPECT_FALSE(up("Ann", "b", 14, 99, "FI"));
    EXPECT_FALSE(up("Nobody", "a", 14, 99, "FI"));
    int64_t total = 0;
    auto week7 = S().Ranking("s1", 1, 7, "", "", 10, total);
    ASSERT_EQ(week7.size(), 2u);
    EXPECT_EQ(total, 2);
    EXPECT_EQ(week7[0].nickname, "Bob");
    EXPECT_EQ(week7[1].ceng, 30);
    EXPECT_EQ(week7[1].ext1, "e1");
    EXPECT_EQ(S().Ranking("s1", 1, 7, "FI", "EU", 10, total).size(), 1u);
    EXPECT_EQ(S().Ranking("s1", 1, 7, "", "", 1, total).size(), 1u);
    EXPECT_EQ(total, 2);
    auto latest = S().Ranking("s1", 1, std::nullopt, "", "", 10, total);
    ASSERT_EQ(latest.size(), 1u);
    EXPECT_EQ(latest[0].ceng, 5);
    EXPECT_TRUE(S().Ranking("s2", 1, std::nullopt, "", "", 10, total).empty());
    EXPECT_EQ(S().FindUser("s1", "ann", "a"), S().FindUser("s1", "ann", "a"));
    EXPECT_TRUE(S().FindUser("s1", "ann", "a"));
    EXPECT_FALSE(S().FindUser("s1", "ann", "b"));
}

TEST_P(StoreTest, UsersAreKeptPerGameServerAndEachSignInReplacesTheSecret) {
    auto a1 = S().LoginUser("s1", "ann", "sec1");
    auto b1 = S().LoginUser("s1", "bob", "sec2");
    auto a2 = S().LoginUser("s2", "ann", "sec3");
    EXPECT_NE(a1.uid, b1.uid);
    EXPECT_NE(a1.uid, a2.uid);
    EXPECT_EQ(S().LoginUser("s1", "ann", "sec4").uid, a1.uid);
    // The old secret no longer loads; the new one does.
    EXPECT_EQ(S().Load("s1", "ann", "sec1", "tok").kind, LoadResult::Refused);
    EXPECT_EQ(S().Load("s1", "ann", "sec4", "tok").kind, LoadResult::Empty);
}

TEST_P(StoreTest, NicknamesAreUniquePerGameServerAndNeedTheCurrentSecret) {
    S().LoginUser("s1", "ann", "a1");
    S().LoginUser("s1", "bob", "b1");
    S().LoginUser("s2", "cat", "c1");
    EXPECT_EQ(S().SetNickname("s1", "ann", "a1", "Star"), srv::NicknameResult::Set);
    EXPECT_EQ(S().SetNickname("s1", "ann", "a1", "Star"), srv::NicknameResult::Set);  // one's own name again
    EXPECT_EQ(S().SetNickname("s1", "bob", "b1", "Star"), srv::NicknameResult::Taken);
    EXPECT_EQ(S().SetNickname("s2", "cat", "c1", "Star"), srv::NicknameResult::Set);
    EXPECT_EQ(S().SetNickname("s1", "nobody", "a1", "Moon"), srv::NicknameResult::NoUser);
    EXPECT_EQ(S().SetNickname("s1", "bob", "a1", "Moon"), srv::NicknameResult::NoUser);  // another's secret
    EXPECT_EQ(S().SetNickname("s2", "cat", "", "Moon"), srv::NicknameResult::NoUser);
    EXPECT_EQ(S().LoginUser("s1", "ann", "a2").nickname, "Star");
    EXPECT_EQ(S().SetNickname("s1", "ann", "a1", "Moon"), srv::NicknameResult::NoUser);  // replaced secret
    EXPECT_EQ(S().LoginUser("s1", "bob", "b2").nickname, "");
    EXPECT_EQ(S().LoginUser("s2", "cat", "c2").nickname, "Star");
}

TEST_P(StoreTest, ASaveNeedsTheTokenOfTheLastLoad) {
    S().LoginUser("s1", "ann", "sec");
    EXPECT_EQ(S().Save("s1", "ann", "sec", "", "QUJD", 1), srv::SaveResult::Refused);  // never loaded
    ASSERT_EQ(S().Load("s1", "ann", "sec", "tokA").kind, LoadResult::Empty);
    EXPECT_EQ(S().Save("s1", "ann", "sec", "tokA", "QUJD", 1), srv::SaveResult::Saved);
    EXPECT_EQ(S().Save("s1", "ann", "sec", "tokA", "REVG", 2), srv::SaveResult::Saved);  // the token stays
    EXPECT_EQ(S().Load("s1", "ann", "sec", "tokB").kind, LoadResult::Found);
    EXPECT_EQ(S().Save("s1", "ann", "sec", "tokA", "R0hJ", 3), srv::SaveResult::Refused);
    EXPECT_EQ(S().Save("s1", "ann", "wrong", "tokB", "R0hJ", 3), srv::SaveResult::Refused);
    EXPECT_EQ(S().Save("s2", "ann", "sec", "tokB", "R0hJ", 3), srv::SaveResult::Refused);
    LoadResult r = S().Load("s1", "ann", "sec", "tokC");
    EXPECT_EQ(r.kind, LoadResult::Found);
    EXPECT_EQ(r.blob, "REVG");
    EXPECT_EQ(r.savever, 2);
    EXPECT_EQ(S().Counts()["saves"], 1);
}

TEST_P(StoreTest, RacingSavesWithOneTokenKeepTheHighestCounterAndNoneAfterANewLoad) {
    S().LoginUser("s1", "ann", "sec");
    S().Load("s1", "ann", "sec", "tok");
    std::vector<std::thread> threads;
    std::atomic<int> saved{0};
    auto blob = [](int v) { return "QUJ" + std::string(1, static_cast<char>('A' + v)); };
    for (int v = 1; v <= 8; ++v)
        threads.emplace_back([&, v] {
            if (S().Save("s1", "ann", "sec", "tok", blob(v), v) == srv::SaveResult::Saved) ++saved;
        });
    for (auto& t : threads) t.join();
    // Whatever the order, the save counted 8 lands (nothing above it came first) and stays.
    EXPECT_GE(saved, 1);
    LoadResult r = S().Load("s1", "ann", "sec", "tok2");
    EXPECT_EQ(r.savever, 8);
    EXPECT_EQ(r.blob, blob(8));
    EXPECT_EQ(S().Save("s1", "ann", "sec", "tok", "QUJD", 9), srv::SaveResult::Refused);
}

TEST_P(StoreTest, ASaveWhoseCounterIsNotAboveTheStoredOneChangesNothing) {
    S().LoginUser("s1", "ann", "sec");
    S().Load("s1", "ann", "sec", "tok");
    ASSERT_EQ(S().Save("s1", "ann", "sec", "tok", "QUJD", 5), srv::SaveResult::Saved);
    EXPECT_EQ(S().Save("s1", "ann", "sec", "tok", "QUJD", 5), srv::SaveResult::Refused);  // played again
    EXPECT_EQ(S().Save("s1", "ann", "sec", "tok", "T0xE", 4), srv::SaveResult::Refused);  // older
    EXPECT_EQ(S().Save("s1", "ann", "sec", "tok", "T0xE", 0), srv::SaveResult::Refused);
    EXPECT_EQ(S().Load("s1", "ann", "sec", "tok").blob, "QUJD");
    EXPECT_EQ(S().Save("s1", "ann", "sec", "tok", "TkVX", 6), srv::SaveResult::Saved);
}

TEST_P(StoreTest, GiftCodesOncePerUserOrOnceAltogether) {
    S().SeedGiftCodes({{"WELCOME", true}, {"FIRST", false}});
    S().SeedGiftCodes({{"WELCOME", true}, {"FIRST", false}});  // every start seeds again
    EXPECT_EQ(S().UseGiftCode("WELCOME", "s11", 1), srv::GiftResult::Granted);
    EXPECT_EQ(S().UseGiftCode("WELCOME", "s11", 2), srv::GiftResult::Used);
    EXPECT_EQ(S().UseGiftCode("WELCOME", "s12", 3), srv::GiftResult::Granted);
    EXPECT_EQ(S().UseGiftCode("FIRST", "s11", 4), srv::GiftResult::Granted);
    EXPECT_EQ(S().UseGiftCode("FIRST", "s12", 5), srv::GiftResult::Used);
    EXPECT_EQ(S().UseGiftCode("welcome", "s13", 6), srv::GiftResult::Unknown);
}

TEST_P(StoreTest, OrdersAreKeptOnceAndLogsKeptAll) {
    EXPECT_TRUE(S().AddOrder("o-1", "2||s1||ann||0||ch||1.0.0||o-1||||0", 10));
    EXPECT_FALSE(S().AddOrder("o-1", "2||s1||ann||0||ch||1.0.0||o-1||||0", 11));
    EXPECT_EQ(S().FindOrders("o-1"), std::vector<std::string>{"2||s1||ann||0||ch||1.0.0||o-1||||0"});
    EXPECT_TRUE(S().FindOrders("o-2").empty());
    S().AddLog(10, R"({"log":"a"})");
    S().AddLog(10, R"({"log":"a"})");
    auto counts = S().Counts();
    EXPECT_EQ(counts["orders"], 1);
    EXPECT_EQ(counts["logs"], 2);
}

INSTANTIATE_TEST_SUITE_P(Stores, StoreTest, ::testing::Values("sqlite", "postgres"),
                         [](const auto& info) { return info.param; });

TEST(SqliteStore, ReopensItsFileWithEverythingInIt) {
    TempDir dir;
    {
        srv::SqliteStore s(dir.File("a.db"));
        s.LoginUser("s1", "ann", "sec");
        s.Load("s1", "ann", "sec", "tok");
        s.Save("s1", "ann", "sec", "tok", "QUJD", 4);
    }
    srv::SqliteStore s(dir.File("a.db"));
    LoadResult r = s.Load("s1", "ann", "sec", "tok2");
    EXPECT_EQ(r.kind, LoadResult::Found);
    EXPECT_EQ(r.savever, 4);
}

TEST(SqliteStore, AFolderThatCannotHoldTheFileIsAStoreError) {
    EXPECT_THROW(srv::SqliteStore("/proc/no-such-dir/x.db"), srv::StoreError);
}

TEST(PostgresStore, AnUnreachableDatabaseIsAStoreError) {
    EXPECT_THROW(srv::PostgresStore("host=127.0.0.1 port=1 dbname=x connect_timeout=2"), srv::StoreError);
}

}  // namespace

namespace {

TEST(PostgresStore, AConnectionTheDatabaseDroppedIsReplacedUnnoticed) {
    auto& pg = srvtest::PostgresInstance::Shared();
    if (!pg.Available()) GTEST_SKIP() << "PostgreSQL cannot start here: " << pg.Why();
    std::string database = pg.NewDatabase();
    srv::PostgresStore store(database, 1);
    store.LoginUser("s1", "ann", "sec");
    // As when the database restarts: every other session is ended.
    PGconn* admin = PQconnectdb(database.c_str());
    PQclear(PQexec(admin,
                   "SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE pid <> pg_backend_pid() "
                   "AND datname = current_database()"));
    PQfinish(admin);
    EXPECT_EQ(store.Load("s1", "ann", "sec", "tok").kind, srv::LoadResult::Empty);
    EXPECT_EQ(store.Save("s1", "ann", "sec", "tok", "QUJD", 1), srv::SaveResult::Saved);
}

}  // namespace
