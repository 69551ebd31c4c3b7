/*
 * Declares a store whose public calls share one connection pool and one way of running
 * transactions. A derived class passes its constructor a function that opens a connection and a
 * limit; the calls then borrow from the pool, work and give back, and block while all connections
 * are lent out. The derived class must also create the tables the SQL names before a call uses
 * them.
 */
#pragma once
// The store's rules written once in SQL that SQLite and PostgreSQL both speak; the two stores give
// the connections and their schema.
#include <condition_variable>
#include <functional>
#include <mutex>

#include "server/src/SqlConnection.h"
#include "server/src/Store.h"

namespace srv {

class SqlStore : public Store {
public:
    bool AddAccount(const std::string& name, const PasswordHash& password) override;
    std::optional<PasswordHash> FindAccount(const std::string& name) override;
    bool ChangePassword(const std::string& name, const PasswordHash& current,
                        const PasswordHash& next) override;
    void RaiseSignInFloor(const std::string& name, int64_t issued) override;
    int64_t SignInFloor(const std::string& name) override;
    std::optional<int64_t> FindUser(const std::string& server, const std::string& name,
                                    const std::string& secret) override;
    GameUser LoginUser(const std::string& server, const std::string& name,
                       const std::string& secret) override;
    NicknameResult SetNickname(const std::string& server, const std::string& name, const std::string& secret,
                               const std::string& nickname) override;
    LoadResult Load(const std::string& server, const std::string& name, const std::string& secret,
                    const std::string& newToken) override;
    SaveResult Save(const std::string& server, const std::string& name, const std::string& secret,
                    const std::string& token, const std::string& blob, int64_t savever) override;
    bool UploadRank(const std::string& server, const RankUpload& upload, int64_t time) override;
    std::vector<RankEntry> Ranking(const std::string& server, int64_t pmtype,
                                   std::optional<int64_t> periodEnd, const std::string& country,
                                   const std::string& continent, std::size_t limit, int64_t& total) override;
    void SeedGiftCodes(const std::vector<GiftCode>& codes) override;
    GiftResult UseGiftCode(const std::string& code, const std::string& user, int64_t time) override;
    bool AddOrder(const std::string& orderId, const std::string& text, int64_t time) override;
    std::vector<std::string> FindOrders(const std::string& orderId) override;
    void AddLog(int64_t time, const std::string& fieldsJson) override;
    std::map<std::string, int64_t> Counts() override;

protected:
    using Connector = std::function<std::unique_ptr<SqlConnection>()>;
    // At most `poolSize` connections are open at once; more callers wait for one.
    SqlStore(Connector connect, std::size_t poolSize);

    // Runs `work` as one transaction: committed when it returns, rolled back when it throws.
    template <typename Work>
    auto Transaction(Work&& work) -> decltype(work(std::declval<SqlConnection&>()));

private:
    // Blocks until a connection is free or may be opened, and throws what the connector throws.
    // The caller owns the result and must pass it to Release, or its place in the pool is lost.
    std::unique_ptr<SqlConnection> Acquire();
    // Keeps a healthy connection for the next caller and drops a broken one.
    void Release(std::unique_ptr<SqlConnection> connection);

    // Called without the mutex held, so several threads may be inside it at once.
    Connector connect_;
    // Must be at least 1, or Acquire would wait without end.
    std::size_t poolSize_;
    // Connections lent out, idle or just being opened; it stays at or below poolSize_.
    std::size_t open_ = 0;
    // Open connections nobody is using, the last returned at the back.
    std::vector<std::unique_ptr<SqlConnection>> idle_;
    // Guards open_ and idle_; it is not held while SQL runs.
    std::mutex mutex_;
    // Signalled when a connection comes back or a place becomes free.
    std::condition_variable available_;
};

}  // namespace srv
