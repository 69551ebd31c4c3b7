#include "server/src/Settings.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "server/src/Random.h"

namespace srv {

namespace {

using nlohmann::json;

bool ValidKey(const std::string& key) {
    return key.size() == 21 && std::all_of(key.begin(), key.end(), [](unsigned char c) {
               return std::islower(c) || std::isdigit(c) || std::ispunct(c);
           });
}

template <typename T>
T Member(const json& object, const char* name, T fallback) {
    auto it = object.find(name);
    if (it == object.end() || it->is_null()) return fallback;
    return it->get<T>();
}

// A JSON number or a string holding text, as text ("id": 2 and "id": "2" mean the same).
std::string Text(const json& value) {
    if (value.is_string()) return value.get<std::string>();
    if (value.is_null()) return "";
    return value.dump();
}

bool ParseLimit(const json& limits, const char* name, RateLimit& limit) {
    auto it = limits.find(name);
    if (it == limits.end()) return true;
    limit.burst = Member<double>(*it, "burst", limit.burst);
    limit.perMinute = Member<double>(*it, "perMinute", limit.perMinute);
    return limit.burst >= 1 && limit.perMinute > 0;
}

Listener ParseListener(const json& j, const std::string& baseDir) {
    Listener l;
    l.host = Member<std::string>(j, "host", l.host);
    l.port = Member<int>(j, "port", l.port);
    auto anchored = [&](std::string path) {
        if (!path.empty() && std::filesystem::path(path).is_relative() && !baseDir.empty())
            path = (std::filesystem::path(baseDir) / path).string();
        return path;
    };
    l.certFile = anchored(Member<std::string>(j, "cert", ""));
    l.keyFile = anchored(Member<std::string>(j, "certKey", ""));
    if (auto roles = j.find("roles"); roles != j.end()) {
        auto has = [&](const char* role) {
            return std::find(roles->begin(), roles->end(), role) != roles->end();
        };
        l.account = has("account");
        l.api = has("api");
        l.order = has("order");
        l.game = has("game");
    }
    return l;
}

}  // namespace

const GameServer* Settings::FindGameServer(const std::string& code) const {
    for (const GameServer& g : gameServers)
        if (g.code == code) return &g;
    return nullptr;
}

bool Settings::IsPostgres(const std::string& database) {
    return database.starts_with("postgresql://") || database.starts_with("postgres://") ||
           database.find("dbname=") != std::string::npos || database.find("host=") != std::string::npos;
}

std::optional<Settings> Settings::Parse(const std::string& text, const std::string& baseDir,
                                        std::string& error) {
    Settings s;
    try {
        json root = json::parse(text);
        if (!root.is_object()) {
            error = "the settings are not a JSON object";
            return std::nullopt;
        }
        s.key = Member<std::string>(root, "key", "");
        if (!ValidKey(s.key)) {
            error = "\"key\" must be 21 characters: lower-case letters, digits, punctuation";
            return std::nullopt;
        }
        s.timeOffset = Member<int64_t>(root, "timeOffset", 0);
        s.loginCheck = Member<std::string>(root, "loginCheck", "");
        if (s.loginCheck.empty()) {
            error = "\"loginCheck\" is missing";
            return std::nullopt;
        }
        json server = Member<json>(root, "server", json::object());
        if (!server.is_object()) {
            error = "\"server\" is not an object";
            return std::nullopt;
        }
        for (const json& l : Member<json>(server, "listeners", json::array()))
            s.listeners.push_back(ParseListener(l, baseDir));
        if (s.listeners.empty()) s.listeners.push_back(Listener{});
        for (const Listener& l : s.listeners) {
            if (l.certFile.empty() != l.keyFile.empty()) {
                error = "a listener needs both \"cert\" and \"certKey\" for HTTPS, or neither";
                return std::nullopt;
            }
        }
        for (const json& g : Member<json>(server, "gameServers", json::array())) {
            GameServer gs{Text(g.value("code", json())), Text(g.value("id", json())),
                          Text(g.value("ip", json()))};
            if (gs.code.empty() || gs.code.find('/') != std::string::npos) {
                error = "a game server needs a \"code\" without \"/\"";
                return std::nullopt;
            }
            if (s.FindGameServer(gs.code)) {
                error = "game server \"" + gs.code + "\" is listed twice";
                return std::nullopt;
            }
            s.gameServers.push_back(gs);
        }
        if (s.gameServers.empty()) s.gameServers = {{"s1", "1", "127.0.0.1"}, {"s2", "2", "127.0.0.1"}};
        s.database = Member<std::string>(server, "database", "quirkquest-server.db");
        if (!IsPostgres(s.database) && std::filesystem::path(s.database).is_relative() && !baseDir.empty())
            s.database = (std::filesystem::path(baseDir) / s.database).string();
        s.timeWindow = Member<int64_t>(server, "timeWindow", s.timeWindow);
        s.maxBodyBytes = Member<std::size_t>(server, "maxBodyBytes", s.maxBodyBytes);
        s.maxUrlBytes = Member<std::size_t>(server, "maxUrlBytes", s.maxUrlBytes);
        s.maxNicknameBytes = Member<std::size_t>(server, "maxNicknameBytes", s.maxNicknameBytes);
        ConnectionLimits& c = s.connections;
        c.headerSeconds = Member<int64_t>(server, "headerTimeout", c.headerSeconds);
        c.requestSeconds = Member<int64_t>(server, "requestTimeout", c.requestSeconds);
        c.writeSeconds = Member<int64_t>(server, "writeTimeout", c.writeSeconds);
        c.perAddress = Member<std::size_t>(server, "connectionsPerAddress", c.perAddress);
        c.maxConnections = Member<std::size_t>(server, "maxConnections", c.maxConnections);
        c.backlog = Member<int>(server, "listenBacklog", c.backlog);
        c.workers = Member<std::size_t>(server, "workers", c.workers);
        if (c.headerSeconds <= 0 || c.requestSeconds < c.headerSeconds || c.writeSeconds <= 0 ||
            c.perAddress == 0 || c.maxConnections == 0 || c.backlog <= 0) {
            error =
                "\"headerTimeout\", \"writeTimeout\", \"connectionsPerAddress\", \"maxConnections\" and "
                "\"listenBacklog\" must be positive, and \"requestTimeout\" at least \"headerTimeout\"";
            return std::nullopt;
        }
        s.passwordIterations = Member<int>(server, "passwordIterations", s.passwordIterations);
        if (s.passwordIterations < 1000) {
            error = "\"passwordIterations\" below 1000 is too weak";
            return std::nullopt;
        }
        s.sessionKey = Member<std::string>(server, "sessionKey", "");
        if (!s.sessionKey.empty() && s.sessionKey.size() < 16) {
            error = "\"sessionKey\" must have 16 characters or more";
            return std::nullopt;
        }
        s.sessionLifetime = Member<int64_t>(server, "sessionLifetime", s.sessionLifetime);
        if (s.sessionLifetime <= 0) {
            error = "\"sessionLifetime\" must be a positive number of seconds";
            return std::nullopt;
        }
        s.revokeOlderSignIns = Member<bool>(server, "revokeOlderSignIns", s.revokeOlderSignIns);
        json limits = Member<json>(server, "rateLimits", json::object());
        if (!limits.is_object() || !ParseLimit(limits, "signIn", s.signInLimit) ||
            !ParseLimit(limits, "register", s.registerLimit) || !ParseLimit(limits, "logs", s.logLimit) ||
            !ParseLimit(limits, "logBytes", s.logBytesLimit)) {
            error = "each of \"rateLimits\" needs a \"burst\" of 1 or more and a positive \"perMinute\"";
            return std::nullopt;
        }
        s.maxLogBytes = Member<std::size_t>(server, "maxLogBytes", s.maxLogBytes);
        s.country = Member<std::string>(server, "country", "");
        s.continent = Member<std::string>(server, "continent", "");
        s.serviceContact = Member<std::string>(server, "qq", "");
        for (const json& g : Member<json>(server, "giftCodes", json::array())) {
            if (g.is_string())
                s.giftCodes.push_back({g.get<std::string>(), true});
            else
                s.giftCodes.push_back({Text(g.value("code", json())), g.value("perUser", true)});
        }
        s.versions = Member<json>(server, "versions", s.versions);
        s.mail = Member<json>(server, "mail", s.mail);
        s.notices = Member<json>(server, "notices", s.notices);
        s.levelConfig = Member<json>(server, "levelConfig", s.levelConfig);
        if (!s.versions.is_array() || !s.mail.is_array() || !s.notices.is_array()) {
            error = "\"versions\", \"mail\" and \"notices\" must be arrays";
            return std::nullopt;
        }
    } catch (const json::parse_error& e) {
        // The parser's own message quotes the text it last read, which may be the key: the place only.
        error = "the settings are not valid JSON (at byte " + std::to_string(e.byte) + ")";
        return std::nullopt;
    } catch (const json::exception& e) {
        error = "a member of the settings has the wrong type (JSON error " + std::to_string(e.id) + ")";
        return std::nullopt;
    }
    return s;
}

std::optional<Settings> Settings::Load(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read " + path;
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    auto base = std::filesystem::path(path).parent_path().string();
    return Parse(text.str(), base, error);
}

std::string Settings::Fresh(int port) {
    static constexpr std::string_view kKeyChars = "abcdefghijklmnopqrstuvwxyz0123456789!#%*+-.:;=?@_~";
    static constexpr std::string_view kCheckChars = "abcdefghijklmnopqrstuvwxyz0123456789";
    auto pick = [](std::string_view alphabet, int n) {
        std::string out;
        for (unsigned char b : RandomBytes(n)) out += alphabet[b % alphabet.size()];
        return out;
    };
    std::string base = "http://127.0.0.1:" + std::to_string(port);
    json j = {
        {"key", pick(kKeyChars, 21)},
        {"timeOffset", 1000 + RandomBytes(1)[0] * 30},
        {"loginCheck", pick(kCheckChars, 9)},
        {"urls",
         {{"main", base + "/account/"},
          {"online", base + "/api/"},
          {"order", base + "/order/"},
          {"server", base + "/game/s1/"},
          {"static", base + "/static/"},
          {"chatroom", ""}}},
        {"server",
         {{"listeners", json::array({{{"host", "127.0.0.1"}, {"port", port}}})},
          {"gameServers", json::array({{{"code", "s1"}, {"id", "1"}, {"ip", "127.0.0.1"}},
                                       {{"code", "s2"}, {"id", "2"}, {"ip", "127.0.0.1"}}})},
          {"database", "quirkquest-server.db"},
          {"sessionKey", RandomHex(32)}}},
    };
    return j.dump(2) + "\n";
}

}  // namespace srv
