#pragma once
// The server's settings: the JSON file it shares with the game. The top members (key, time offset,
// login check, URLs) are the game's; the "server" member holds what only the server reads.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "server/src/RateLimiter.h"

namespace srv {

// One game server of the server list.
struct GameServer {
    std::string code;  // "s1", "s2", ...
    std::string id;
    std::string ip;
};

// The roles a listener serves; each is reached by its path prefix (/account/, /api/, /order/, /game/).
struct Listener {
    std::string host = "127.0.0.1";
    int port = 18620;
    bool account = true;
    bool api = true;
    bool order = true;
    bool game = true;
    // HTTPS when both are set: PEM files of the certificate (with its chain) and its private key.
    std::string certFile;
    std::string keyFile;
};

// How the server keeps slow, idle and greedy peers from holding it up.
struct ConnectionLimits {
    int64_t headerSeconds = 10;   // from connecting to the end of the request's headers
    int64_t requestSeconds = 30;  // from connecting to the end of its body
    int64_t writeSeconds = 10;    // for the peer to take the whole answer
    std::size_t perAddress = 64;  // open connections of one peer address; more are closed at once
    std::size_t maxConnections = 8192;
    std::size_t maxHeaderBytes = 16384;
    std::size_t maxBodyBytes = 1 << 20;  // the server sets it to Settings::maxBodyBytes
    int backlog = 1024;
    std::size_t workers = 0;  // threads that answer whole requests; 0 = two per core
};

struct GiftCode {
    std::string code;
    bool perUser = true;  // each account once; otherwise only the first redemption anywhere
};

struct Settings {
    std::string key;
    int64_t timeOffset = 0;
    std::string loginCheck;

    std::vector<Listener> listeners;
    std::vector<GameServer> gameServers;
    // A file path for SQLite (relative paths are next to the settings file), or a PostgreSQL
    // connection string ("postgresql://..." or "host=... dbname=...").
    std::string database;
    int64_t timeWindow = 300;            // seconds a request's time may be off the server clock
    std::size_t maxBodyBytes = 1 << 20;  // a save blob is a few kilobytes
    std::size_t maxUrlBytes = 8192;      // the HTTP library refuses longer ones by itself (414)
    std::size_t maxNicknameBytes = 48;
    ConnectionLimits connections;
    int passwordIterations = 100000;  // PBKDF2-HMAC-SHA256
    // Signs the sign-in tokens the game servers check; empty = the server makes one for its run.
    std::string sessionKey;
    int64_t sessionLifetime = 30 * 24 * 3600;  // seconds a sign-in token is accepted
    bool revokeOlderSignIns = false;           // each account sign-in retires the tokens before it
    // Per peer address: account sign-ins and password changes, registrations, log uploads, and the
    // bytes of log text kept.
    RateLimit signInLimit{60, 60};
    RateLimit registerLimit{20, 10};
    RateLimit logLimit{60, 60};
    RateLimit logBytesLimit{256 * 1024, 64 * 1024};
    std::size_t maxLogBytes = 4096;  // a longer log message is kept cut to this
    std::string country;
    std::string continent;
    std::string serviceContact;  // the "qq" member of a login answer; empty = left out
    std::vector<GiftCode> giftCodes;
    nlohmann::json versions = nlohmann::json::array();  // newer app versions, each with "ver"
    nlohmann::json mail = nlohmann::json::array();      // each with a numeric "id"
    nlohmann::json notices = nlohmann::json::array();   // each with a numeric "id"
    nlohmann::json levelConfig = nlohmann::json::object();

    const GameServer* FindGameServer(const std::string& code) const;

    // Reads and checks a settings text; on a fault returns nothing and says why in `error`.
    // `baseDir` anchors a relative database path.
    static std::optional<Settings> Parse(const std::string& text, const std::string& baseDir,
                                         std::string& error);
    static std::optional<Settings> Load(const std::string& path, std::string& error);

    // A fresh settings text for a first start: random keys, loopback URLs on `port`.
    static std::string Fresh(int port);

    static bool IsPostgres(const std::string& database);
};

}  // namespace srv
