#pragma once
// A small client that speaks to the server the way the game does: fields sorted by key, their raw
// values and the key hashed into "sign", one field optionally in the form body; the answer's digest
// checked against the request's time.
#include <map>
#include <optional>
#include <string>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include "server/src/FormCodec.h"
#include "server/src/Signature.h"
#include "tests/server/TestSettings.h"

namespace srvtest {

struct Reply {
    int status = 0;  // 0: no answer at all
    std::string body;
    bool verified = false;  // the answer's digest matched
    nlohmann::json answer;  // the parsed answer when verified

    int Code() const { return verified && answer.contains("code") ? answer["code"].get<int>() : 0; }
};

class SignedClient {
public:
    // With `caCert` (a PEM file) the client speaks HTTPS and trusts only that certificate.
    SignedClient(int port, std::string key = kKey, const std::string& caCert = "")
        : http_((caCert.empty() ? "http://" : "https://") + std::string("127.0.0.1:") + std::to_string(port)),
          key_(std::move(key)) {
        if (!caCert.empty()) http_.set_ca_cert_path(caCert.c_str());
        http_.set_connection_timeout(5);
        http_.set_read_timeout(10);
        http_.set_url_encode(false);  // the target is sent exactly as built
    }

    // `url` is the path and its "?act=..." part; `time` defaults to the test clock with the offset.
    Reply Post(const std::string& url, std::map<std::string, std::string> fields,
               const std::string& bodyField = "", std::optional<std::string> time = std::nullopt,
               const std::string& before = "") {
        std::string t = time ? *time : std::to_string(Now() + kOffset);
        fields.emplace("time", t);
        std::string values, query, body;
        for (const auto& [k, v] : fields) {
            values += v;
            if (k == bodyField)
                body = k + "=" + srv::FormEncode(v);
            else
                query += "&" + k + "=" + srv::FormEncode(v);
        }
        std::string sign = srv::Md5Hex(values + key_);
        return Raw(url + before + query + "&sign=" + sign, body, t);
    }

    // Sends `target` and `body` as they stand; checks the answer against `time`.
    Reply Raw(const std::string& target, const std::string& body, const std::string& time) {
        Reply r;
        auto res = http_.Post(target.c_str(), body, "application/x-www-form-urlencoded");
        if (!res) return r;
        r.status = res->status;
        r.body = res->body;
        auto sep = r.body.rfind("|&&|");
        if (r.status == 200 && sep != std::string::npos) {
            std::string text = r.body.substr(0, sep);
            r.verified = r.body.substr(sep + 4) == srv::Md5Hex(text + time + key_);
            if (r.verified) r.answer = nlohmann::json::parse(text, nullptr, false);
        }
        return r;
    }

    // Requests carry the machine's clock instead of the test clock (for a server in its own process).
    void UseRealClock() { realClock_ = true; }

private:
    int64_t Now() const {
        if (!realClock_) return kNow;
        using namespace std::chrono;
        return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
    }

    bool realClock_ = false;
    httplib::Client http_;
    std::string key_;
};

}  // namespace srvtest
