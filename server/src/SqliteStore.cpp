#include "server/src/SqliteStore.h"

#include <sqlite3.h>

#include <unordered_map>

namespace srv {

namespace {

constexpr const char* kSchema = R"(
CREATE TABLE IF NOT EXISTS accounts (
    name TEXT PRIMARY KEY, salt TEXT NOT NULL, hash TEXT NOT NULL, iterations INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS users (
    uid INTEGER PRIMARY KEY AUTOINCREMENT, server TEXT NOT NULL, name TEXT NOT NULL, secret TEXT NOT NULL,
    nickname TEXT, token TEXT NOT NULL DEFAULT '', blob TEXT, savever INTEGER NOT NULL DEFAULT 0,
    UNIQUE (server, name));
CREATE UNIQUE INDEX IF NOT EXISTS users_nickname ON users (server, nickname) WHERE nickname IS NOT NULL;
CREATE TABLE IF NOT EXISTS sign_in_floor (name TEXT PRIMARY KEY, issued INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS rankings (
    server TEXT NOT NULL, pmtype INTEGER NOT NULL, period_end INTEGER NOT NULL, uid INTEGER NOT NULL, nickname TEXT NOT NULL,
    ceng INTEGER NOT NULL, country TEXT NOT NULL, continent TEXT NOT NULL, ext1 TEXT NOT NULL, ext2 TEXT NOT NULL,
    time INTEGER NOT NULL, PRIMARY KEY (server, pmtype, period_end, uid));
CREATE TABLE IF NOT EXISTS gift_codes (code TEXT PRIMARY KEY, per_user INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS gift_uses (
    code TEXT NOT NULL, user_key TEXT NOT NULL, used INTEGER NOT NULL, PRIMARY KEY (code, user_key));
CREATE TABLE IF NOT EXISTS orders (order_id TEXT PRIMARY KEY, ext TEXT NOT NULL, time INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS logs (id INTEGER PRIMARY KEY AUTOINCREMENT, time INTEGER NOT NULL, fields TEXT NOT NULL);
)";

class SqliteConnection : public SqlConnection {
public:
    explicit SqliteConnection(const std::string& path) {
        if (sqlite3_open_v2(path.c_str(), &db_,
                            SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                            nullptr) != SQLITE_OK) {
            std::string why = db_ ? sqlite3_errmsg(db_) : "out of memory";
            sqlite3_close(db_);
            throw StoreError("cannot open " + path + ": " + why);
        }
        sqlite3_busy_timeout(db_, 5000);
        // WAL with FULL: each commit is synced to the log before COMMIT returns (NORMAL could lose
        // the last commits on a power cut, and an acknowledged save must not be lost).
        Exec("PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;");
    }
    ~SqliteConnection() override {
        for (auto& [sql, stmt] : statements_) sqlite3_finalize(stmt);
        sqlite3_close(db_);
    }

    void Exec(const char* sql) {
        char* message = nullptr;
        if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) != SQLITE_OK) {
            std::string why = message ? message : sqlite3_errmsg(db_);
            sqlite3_free(message);
            throw StoreError("sqlite: " + why);
        }
    }

    SqlRows Query(const std::string& sql, const std::vector<std::string>& params) override {
        sqlite3_stmt* stmt = Prepare(sql);
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        for (std::size_t i = 0; i < params.size(); ++i) {
            int index = sqlite3_bind_parameter_index(stmt, ("$" + std::to_string(i + 1)).c_str());
            if (index > 0)
                sqlite3_bind_text(stmt, index, params[i].data(), static_cast<int>(params[i].size()),
                                  SQLITE_TRANSIENT);
        }
        SqlRows rows;
        for (;;) {
            int rc = sqlite3_step(stmt);
            if (rc == SQLITE_DONE) break;
            if (rc != SQLITE_ROW) {
                std::string why = sqlite3_errmsg(db_);
                int extended = sqlite3_extended_errcode(db_);
                sqlite3_reset(stmt);
                if (extended == SQLITE_CONSTRAINT_UNIQUE || extended == SQLITE_CONSTRAINT_PRIMARYKEY)
                    throw SqlConstraintError(why);
                throw StoreError("sqlite: " + why);
            }
            SqlRow row;
            for (int col = 0; col < sqlite3_column_count(stmt); ++col) {
                if (sqlite3_column_type(stmt, col) == SQLITE_NULL) {
                    row.emplace_back(std::nullopt);
                } else {
                    auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, col));
                    row.emplace_back(
                        std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt, col))));
                }
            }
            rows.push_back(std::move(row));
        }
        sqlite3_reset(stmt);
        return rows;
    }

    // IMMEDIATE takes the write lock at once, so two writers never deadlock upgrading a read.
    void Begin() override { Query("BEGIN IMMEDIATE", {}); }
    bool Healthy() const override { return true; }

private:
    sqlite3_stmt* Prepare(const std::string& sql) {
        if (auto it = statements_.find(sql); it != statements_.end()) return it->second;
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK)
            throw StoreError(std::string("sqlite: ") + sqlite3_errmsg(db_));
        statements_.emplace(sql, stmt);
        return stmt;
    }

    sqlite3* db_ = nullptr;
    std::unordered_map<std::string, sqlite3_stmt*> statements_;
};

}  // namespace

// One connection: SQLite takes one writer at a time anyway, and each request writes.
SqliteStore::SqliteStore(const std::string& path)
    : SqlStore([path] { return std::make_unique<SqliteConnection>(path); }, 1) {
    SqliteConnection(path).Exec(kSchema);
}

}  // namespace srv
