#pragma once
// Where the server keeps what it must not lose: accounts, game-server users with their secrets,
// save tokens and blobs, gift codes, orders and forwarded logs. Every call is one transaction: it
// happens whole or not at all. Calls may come from any thread. A storage fault throws StoreError.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "server/src/PasswordHash.h"
#include "server/src/Settings.h"

namespace srv {

struct StoreError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A user of one game server.
struct GameUser {
    int64_t uid = 0;
    std::string nickname;  // empty until set
};

enum class NicknameResult { Set, Taken, NoUser };
// Refused: unknown user, wrong secret, outdated token, or a counter not above the stored one.
enum class SaveResult { Saved, Refused };
enum class GiftResult { Granted, Used, Unknown };

// One line of a ranking: a user's best score of a period.
struct RankEntry {
    std::string nickname;
    int64_t ceng = 0;
    std::string country, continent, ext1, ext2;
};

struct RankUpload {
    std::string nickname, secret;  // the user, proved by its secret
    int64_t pmtype = 0, periodEnd = 0, ceng = 0;
    std::string country, continent, ext1, ext2;
};

struct LoadResult {
    enum Kind { Found, Empty, Refused } kind = Refused;
    std::string blob;
    int64_t savever = 0;
};

class Store {
public:
    virtual ~Store() = default;

    // False when the name is taken.
    virtual bool AddAccount(const std::string& name, const PasswordHash& password) = 0;
    virtual std::optional<PasswordHash> FindAccount(const std::string& name) = 0;
    // Replaces the password only while `current` is still the stored one; false otherwise.
    virtual bool ChangePassword(const std::string& name, const PasswordHash& current,
                                const PasswordHash& next) = 0;
    // Sign-in tokens of `name` issued before `issued` are retired (it never moves back).
    virtual void RaiseSignInFloor(const std::string& name, int64_t issued) = 0;
    // 0 while no token of `name` was retired.
    virtual int64_t SignInFloor(const std::string& name) = 0;

    // Signs `name` in on game server `server` (its user is made on first use) and makes `secret`
    // the only one its saves and loads accept.
    virtual GameUser LoginUser(const std::string& server, const std::string& name,
                               const std::string& secret) = 0;
    // The user id of `name` on `server` while `secret` is its current one.
    virtual std::optional<int64_t> FindUser(const std::string& server, const std::string& name,
                                            const std::string& secret) = 0;
    // Only with the user's current secret; a wrong one is NoUser.
    virtual NicknameResult SetNickname(const std::string& server, const std::string& name,
                                       const std::string& secret, const std::string& nickname) = 0;

    // A load with the right secret stores `newToken` as the one the next save must present.
    virtual LoadResult Load(const std::string& server, const std::string& name, const std::string& secret,
                            const std::string& newToken) = 0;
    virtual SaveResult Save(const std::string& server, const std::string& name, const std::string& secret,
                            const std::string& token, const std::string& blob, int64_t savever) = 0;

    // Keeps the upload as the user's line of that ranking and period unless the line has a higher
    // score; false (nothing kept) when no user of `server` has that nickname and secret.
    virtual bool UploadRank(const std::string& server, const RankUpload& upload, int64_t time) = 0;
    // The best `limit` lines of a ranking's period (the latest one stored when `periodEnd` is
    // empty), of one country and continent where those are not empty; `total` gets the count of all.
    virtual std::vector<RankEntry> Ranking(const std::string& server, int64_t pmtype,
                                           std::optional<int64_t> periodEnd, const std::string& country,
                                           const std::string& continent, std::size_t limit,
                                           int64_t& total) = 0;

    // Adds the codes that are new and updates the rules of the others; uses are kept.
    virtual void SeedGiftCodes(const std::vector<GiftCode>& codes) = 0;
    virtual GiftResult UseGiftCode(const std::string& code, const std::string& user, int64_t time) = 0;

    // False when an order with this id is already stored.
    virtual bool AddOrder(const std::string& orderId, const std::string& text, int64_t time) = 0;
    virtual std::vector<std::string> FindOrders(const std::string& orderId) = 0;

    virtual void AddLog(int64_t time, const std::string& fieldsJson) = 0;

    // Rows per table, for the start-up line and for checking that a refused request stored nothing.
    virtual std::map<std::string, int64_t> Counts() = 0;

    // The store the settings name: PostgreSQL for a connection string, else an SQLite file.
    static std::unique_ptr<Store> Open(const Settings& settings);
};

}  // namespace srv
