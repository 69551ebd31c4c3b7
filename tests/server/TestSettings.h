#pragma once
// Settings for a server under test: a fixed key and time offset, a free loopback port, the store in
// a temporary folder, and a cheap password hash so that tests sign up quickly.
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>

#include "server/src/Settings.h"

namespace srvtest {

inline constexpr const char* kKey = "k3y-for.tests!0123456";
inline constexpr int64_t kOffset = 2048;
inline constexpr const char* kLoginCheck = "chk123456";
inline constexpr int64_t kNow = 1798059563;  // a Wednesday, 20:59:23 UTC
// Shared by every server process of a test, as processes sharing a database must.
inline constexpr const char* kSessionKey = "session-key-for-tests-0123456789";

inline std::string SettingsJson(const std::string& database, int port = 0, const std::string& extra = "") {
    return R"({"key": ")" + std::string(kKey) + R"(", "timeOffset": )" + std::to_string(kOffset) +
           R"(, "loginCheck": ")" + kLoginCheck + R"(",
      "urls": {"main": "http://127.0.0.1/account/"},
      "server": {"listeners": [{"host": "127.0.0.1", "port": )" +
           std::to_string(port) + R"(}],
        "gameServers": [{"code": "s1", "id": 1, "ip": "10.0.0.1"}, {"code": "s2", "id": "2", "ip": "10.0.0.2"}],
        "database": ")" +
           database + R"(", "passwordIterations": 1000, "sessionKey": ")" + kSessionKey +
           R"(", "maxBodyBytes": 4096, "maxUrlBytes": 1024,
        "giftCodes": ["WELCOME", {"code": "FIRST100", "perUser": false}],
        "versions": [{"ver": "1.9.0"}, {"ver": "1.10.2", "url": "market://x"}, {"ver": "1.2"}],
        "mail": [{"id": 1, "title": "hello"}, {"id": 5, "title": "gift"}],
        "notices": [{"id": 3, "text": "maintenance"}] )" +
           extra + R"(}})";
}

inline srv::Settings MakeSettings(const std::string& database, int port = 0) {
    std::string error;
    auto s = srv::Settings::Parse(SettingsJson(database, port), "", error);
    if (!s) throw std::runtime_error(error);
    return *s;
}

// A loopback port that was free a moment ago.
inline int FreePort() {
    int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    int port = 0;
    if (bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
        getsockname(s, reinterpret_cast<sockaddr*>(&a), &len) == 0)
        port = ntohs(a.sin_port);
    close(s);
    return port;
}

// Zones whose offset today differs from their offset in 1970 or from UTC: a clock that mixed in a
// zone term would be off by up to an hour in one of them. The POSIX forms need no zone database.
inline const char* const kZones[] = {
    "UTC",        "Europe/London", "Australia/Sydney", "Asia/Singapore", "AEST-10AEDT,M10.1.0,M4.1.0/3",
    "<-0330>3:30"};

// TZ set for the object's life, the old value back after it.
struct ZoneGuard {
    std::optional<std::string> old;
    explicit ZoneGuard(const char* zone) {
        if (const char* t = std::getenv("TZ")) old = t;
        setenv("TZ", zone, 1);
        tzset();
    }
    ~ZoneGuard() {
        if (old)
            setenv("TZ", old->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
};

// A folder removed with the object.
struct TempDir {
    std::filesystem::path path;
    TempDir() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "qq-server-XXXXXX").string();
        if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
        path = tmpl;
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::string File(const std::string& name) const { return (path / name).string(); }
};

}  // namespace srvtest
