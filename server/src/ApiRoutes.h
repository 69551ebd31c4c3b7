#pragma once
// The API server: the clock (api/date.php), level config, versions and log upload (api/qvrt.php),
// gift codes (api/ddl_card.php), mail and notices (api/mail.php) and the guild pages (api/gh.php).
#include "server/src/RateLimiter.h"
#include "server/src/Routes.h"
#include "server/src/Store.h"

namespace srv {

class ApiRoutes : public Routes {
public:
    ApiRoutes(const Settings& settings, Store& store, Clock clock)
        : settings_(settings),
          store_(store),
          clock_(std::move(clock)),
          logs_(settings.logLimit),
          logBytes_(settings.logBytesLimit) {}
    nlohmann::json Handle(const std::string& page, const SignedRequest& request) override;

    // The end of the UTC day and of the UTC week (weeks start on Monday) that hold `now`.
    static int64_t DayEnd(int64_t now);
    static int64_t WeekEnd(int64_t now);
    // Dotted versions compared part by part, numbers as numbers: "1.10" is newer than "1.9".
    static int CompareVersions(const std::string& a, const std::string& b);

private:
    nlohmann::json ServerTime() const;
    nlohmann::json Versions(const SignedRequest& request) const;
    nlohmann::json Log(const SignedRequest& request);
    nlohmann::json GiftCode(const SignedRequest& request);
    static nlohmann::json After(const nlohmann::json& items, int64_t lastId);

    const Settings& settings_;
    Store& store_;
    Clock clock_;
    RateLimiter logs_;
    RateLimiter logBytes_;
};

}  // namespace srv
