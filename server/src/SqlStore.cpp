#include "server/src/SqlStore.h"

#include "engine/core/Log.h"

namespace srv {

namespace {

int64_t ToInt(const std::optional<std::string>& text) {
    return text ? std::stoll(*text) : 0;
}

}  // namespace

SqlStore::SqlStore(Connector connect, std::size_t poolSize)
    : connect_(std::move(connect)), poolSize_(poolSize) {}

std::unique_ptr<SqlConnection> SqlStore::Acquire() {
    std::unique_lock lock(mutex_);
    available_.wait(lock, [&] { return !idle_.empty() || open_ < poolSize_; });
    if (!idle_.empty()) {
        auto c = std::move(idle_.back());
        idle_.pop_back();
        return c;
    }
    ++open_;
    lock.unlock();
    try {
        return connect_();
    } catch (...) {
        lock.lock();
        --open_;
        available_.notify_one();
        throw;
    }
}

void SqlStore::Release(std::unique_ptr<SqlConnection> connection) {
    std::lock_guard lock(mutex_);
    if (connection && connection->Healthy()) {
        idle_.push_back(std::move(connection));
    } else {
        --open_;
        eng::Log::Warning("store: dropped a broken database connection");
    }
    available_.notify_one();
}

template <typename Work>
auto SqlStore::Transaction(Work&& work) -> decltype(work(std::declval<SqlConnection&>())) {
    auto c = Acquire();
    try {
        c->Begin();
    } catch (const StoreError&) {
        bool lost = !c->Healthy();
        Release(std::move(c));
        if (!lost) throw;
        // An idle connection the database dropped meanwhile (a restart, say): nothing ran on it yet,
        // so a fresh one may take its place once.
        c = Acquire();
        try {
            c->Begin();
        } catch (...) {
            Release(std::move(c));
            throw;
        }
    }
    struct Return {
        SqlStore* store;
        std::unique_ptr<SqlConnection>* connection;
        ~Return() { store->Release(std::move(*connection)); }
    } giveBack{this, &c};
    try {
        if constexpr (std::is_void_v<decltype(work(*c))>) {
            work(*c);
            c->Query("COMMIT");
        } else {
            auto result = work(*c);
            c->Query("COMMIT");
            return result;
        }
    } catch (...) {
        try {
            if (c->Healthy()) c->Query("ROLLBACK");
        } catch (const std::exception& e) {
            eng::Log::Error(std::string("store: rollback failed: ") + e.what());
        }
        throw;
    }
}

bool SqlStore::AddAccount(const std::string& name, const PasswordHash& password) {
    return Transaction([&](SqlConnection& c) {
        return !c.Query(
                     "INSERT INTO accounts (name, salt, hash, iterations) VALUES ($1, $2, $3, $4) "
                     "ON CONFLICT (name) DO NOTHING RETURNING name",
                     {name, password.salt, password.hash, std::to_string(password.iterations)})
                    .empty();
    });
}

std::optional<PasswordHash> SqlStore::FindAccount(const std::string& name) {
    return Transaction([&](SqlConnection& c) -> std::optional<PasswordHash> {
        auto rows = c.Query("SELECT salt, hash, iterations FROM accounts WHERE name = $1", {name});
        if (rows.empty()) return std::nullopt;
        return PasswordHash{rows[0][0].value_or(""), rows[0][1].value_or(""),
                            static_cast<int>(ToInt(rows[0][2]))};
    });
}

bool SqlStore::ChangePassword(const std::string& name, const PasswordHash& current,
                              const PasswordHash& next) {
    return Transaction([&](SqlConnection& c) {
        return !c.Query(
                     "UPDATE accounts SET salt = $3, hash = $4, iterations = $5 "
                     "WHERE name = $1 AND hash = $2 RETURNING name",
                     {name, current.hash, next.salt, next.hash, std::to_string(next.iterations)})
                    .empty();
    });
}

void SqlStore::RaiseSignInFloor(const std::string& name, int64_t issued) {
    Transaction([&](SqlConnection& c) {
        c.Query(
            "INSERT INTO sign_in_floor (name, issued) VALUES ($1, $2) ON CONFLICT (name) DO UPDATE "
            "SET issued = excluded.issued WHERE excluded.issued > sign_in_floor.issued",
            {name, std::to_string(issued)});
    });
}

int64_t SqlStore::SignInFloor(const std::string& name) {
    return Transaction([&](SqlConnection& c) {
        auto rows = c.Query("SELECT issued FROM sign_in_floor WHERE name = $1", {name});
        return rows.empty() ? int64_t{0} : ToInt(rows[0][0]);
    });
}

std::optional<int64_t> SqlStore::FindUser(const std::string& server, const std::string& name,
                                          const std::string& secret) {
    return Transaction([&](SqlConnection& c) -> std::optional<int64_t> {
        auto rows = c.Query("SELECT uid FROM users WHERE server = $1 AND name = $2 AND secret = $3",
                            {server, name, secret});
        if (rows.empty()) return std::nullopt;
        return ToInt(rows[0][0]);
    });
}

GameUser SqlStore::LoginUser(const std::string& server, const std::string& name, const std::string& secret) {
    return Transaction([&](SqlConnection& c) {
        auto rows = c.Query(
            "INSERT INTO users (server, name, secret) VALUES ($1, $2, $3) "
            "ON CONFLICT (server, name) DO UPDATE SET secret = excluded.secret RETURNING uid, nickname",
            {server, name, secret});
        if (rows.empty()) throw StoreError("sign-in returned no user");
        return GameUser{ToInt(rows[0][0]), rows[0][1].value_or("")};
    });
}

NicknameResult SqlStore::SetNickname(const std::string& server, const std::string& name,
                                     const std::string& secret, const std::string& nickname) {
    try {
        return Transaction([&](SqlConnection& c) {
            auto rows = c.Query(
                "UPDATE users SET nickname = $4 WHERE server = $1 AND name = $2 AND secret = $3 "
                "RETURNING uid",
                {server, name, secret, nickname});
            return rows.empty() ? NicknameResult::NoUser : NicknameResult::Set;
        });
    } catch (const SqlConstraintError&) {
        return NicknameResult::Taken;
    }
}

LoadResult SqlStore::Load(const std::string& server, const std::string& name, const std::string& secret,
                          const std::string& newToken) {
    return Transaction([&](SqlConnection& c) {
        auto rows = c.Query(
            "UPDATE users SET token = $4 WHERE server = $1 AND name = $2 AND secret = $3 "
            "RETURNING blob, savever",
            {server, name, secret, newToken});
        LoadResult r;
        if (rows.empty()) return r;
        if (!rows[0][0]) {
            r.kind = LoadResult::Empty;
            return r;
        }
        r.kind = LoadResult::Found;
        r.blob = *rows[0][0];
        r.savever = ToInt(rows[0][1]);
        return r;
    });
}

SaveResult SqlStore::Save(const std::string& server, const std::string& name, const std::string& secret,
                          const std::string& token, const std::string& blob, int64_t savever) {
    return Transaction([&](SqlConnection& c) {
        // One statement checks the secret, the token and the counter and writes, so two devices racing
        // cannot both pass, and a save played again (or an older one) cannot take the copy back.
        auto rows = c.Query(
            "UPDATE users SET blob = $5, savever = $6 "
            "WHERE server = $1 AND name = $2 AND secret = $3 AND token = $4 AND token <> '' "
            "AND savever < $6 RETURNING uid",
            {server, name, secret, token, blob, std::to_string(savever)});
        return rows.empty() ? SaveResult::Refused : SaveResult::Saved;
    });
}

bool SqlStore::UploadRank(const std::string& server, const RankUpload& u, int64_t time) {
    return Transaction([&](SqlConnection& c) {
        auto user = c.Query("SELECT uid FROM users WHERE server = $1 AND nickname = $2 AND secret = $3",
                            {server, u.nickname, u.secret});
        if (user.empty()) return false;
        c.Query(
            "INSERT INTO rankings (server, pmtype, period_end, uid, nickname, ceng, country, continent, "
            "ext1, "
            "ext2, time) VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11) "
            "ON CONFLICT (server, pmtype, period_end, uid) DO UPDATE SET nickname = excluded.nickname, "
            "ceng = excluded.ceng, country = excluded.country, continent = excluded.continent, "
            "ext1 = excluded.ext1, ext2 = excluded.ext2, time = excluded.time "
            "WHERE excluded.ceng >= rankings.ceng",
            {server, std::to_string(u.pmtype), std::to_string(u.periodEnd), user[0][0].value_or(""),
             u.nickname, std::to_string(u.ceng), u.country, u.continent, u.ext1, u.ext2,
             std::to_string(time)});
        return true;
    });
}

std::vector<RankEntry> SqlStore::Ranking(const std::string& server, int64_t pmtype,
                                         std::optional<int64_t> periodEnd, const std::string& country,
                                         const std::string& continent, std::size_t limit, int64_t& total) {
    return Transaction([&](SqlConnection& c) {
        std::vector<RankEntry> out;
        total = 0;
        std::string end;
        if (periodEnd) {
            end = std::to_string(*periodEnd);
        } else {
            auto latest = c.Query("SELECT max(period_end) FROM rankings WHERE server = $1 AND pmtype = $2",
                                  {server, std::to_string(pmtype)});
            if (latest.empty() || !latest[0][0]) return out;
            end = *latest[0][0];
        }
        const std::string where =
            " FROM rankings WHERE server = $1 AND pmtype = $2 AND period_end = $3 "
            "AND ($4 = '' OR country = $4) AND ($5 = '' OR continent = $5)";
        std::vector<std::string> params = {server, std::to_string(pmtype), end, country, continent};
        total = ToInt(c.Query("SELECT count(*)" + where, params)[0][0]);
        params.push_back(std::to_string(limit));
        for (const SqlRow& row : c.Query("SELECT nickname, ceng, country, continent, ext1, ext2" + where +
                                             " ORDER BY ceng DESC, time, uid LIMIT $6",
                                         params))
            out.push_back({row[0].value_or(""), ToInt(row[1]), row[2].value_or(""), row[3].value_or(""),
                           row[4].value_or(""), row[5].value_or("")});
        return out;
    });
}

void SqlStore::SeedGiftCodes(const std::vector<GiftCode>& codes) {
    Transaction([&](SqlConnection& c) {
        for (const GiftCode& g : codes)
            c.Query(
                "INSERT INTO gift_codes (code, per_user) VALUES ($1, $2) "
                "ON CONFLICT (code) DO UPDATE SET per_user = excluded.per_user",
                {g.code, g.perUser ? "1" : "0"});
    });
}

GiftResult SqlStore::UseGiftCode(const std::string& code, const std::string& user, int64_t time) {
    return Transaction([&](SqlConnection& c) {
        auto rows = c.Query("SELECT per_user FROM gift_codes WHERE code = $1", {code});
        if (rows.empty()) return GiftResult::Unknown;
        // A code for everyone once is claimed by the empty user; a per-user code by each user.
        std::string claimant = ToInt(rows[0][0]) != 0 ? user : "";
        auto used = c.Query(
            "INSERT INTO gift_uses (code, user_key, used) VALUES ($1, $2, $3) "
            "ON CONFLICT (code, user_key) DO NOTHING RETURNING code",
            {code, claimant, std::to_string(time)});
        return used.empty() ? GiftResult::Used : GiftResult::Granted;
    });
}

bool SqlStore::AddOrder(const std::string& orderId, const std::string& text, int64_t time) {
    return Transaction([&](SqlConnection& c) {
        return !c.Query(
                     "INSERT INTO orders (order_id, ext, time) VALUES ($1, $2, $3) "
                     "ON CONFLICT (order_id) DO NOTHING RETURNING order_id",
                     {orderId, text, std::to_string(time)})
                    .empty();
    });
}

std::vector<std::string> SqlStore::FindOrders(const std::string& orderId) {
    return Transaction([&](SqlConnection& c) {
        std::vector<std::string> out;
        for (const SqlRow& row : c.Query("SELECT ext FROM orders WHERE order_id = $1", {orderId}))
            out.push_back(row[0].value_or(""));
        return out;
    });
}

void SqlStore::AddLog(int64_t time, const std::string& fieldsJson) {
    Transaction([&](SqlConnection& c) {
        c.Query("INSERT INTO logs (time, fields) VALUES ($1, $2)", {std::to_string(time), fieldsJson});
    });
}

std::map<std::string, int64_t> SqlStore::Counts() {
    return Transaction([&](SqlConnection& c) {
        std::map<std::string, int64_t> out;
        for (const char* table : {"accounts", "users", "gift_uses", "orders", "logs", "rankings"})
            out[table] = ToInt(c.Query(std::string("SELECT count(*) FROM ") + table)[0][0]);
        out["saves"] = ToInt(c.Query("SELECT count(*) FROM users WHERE blob IS NOT NULL")[0][0]);
        return out;
    });
}

}  // namespace srv
