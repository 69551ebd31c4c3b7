#pragma once
// A stand-in for the game server behind Network::transport: it records every attempt (URL and
// body), and answers each with what the test's handler returns, signed as the server signs
// (md5(answer + the request's time + key)), or as a network failure, or unsigned raw text.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/server/Network.h"

namespace game::TalvikFW {

struct FakeRequest {
    std::string url;
    Fields body;
    // The query's fields, decoded, in the order sent.
    Fields query;
    std::optional<std::string> Query(const std::string& key) const {
        for (const auto& [k, v] : query)
            if (k == key) return v;
        return std::nullopt;
    }
    std::string Body(const std::string& key) const {
        for (const auto& [k, v] : body)
            if (k == key) return v;
        return "";
    }
    bool Is(const std::string& part) const { return url.find(part) != std::string::npos; }
};

struct FakeReply {
    enum Kind { Signed, NetworkError, Raw } kind = Signed;
    std::string text;
    static FakeReply Json(const nlohmann::json& j) { return {Signed, j.dump()}; }
    static FakeReply Down() { return {NetworkError, "connection refused"}; }
    static FakeReply Unsigned(std::string t) { return {Raw, std::move(t)}; }
};

class FakeServer {
public:
    static constexpr const char* kKey = "k3y-for-tests_0123456";

    // Deployment settings as a test studio would write them.
    static void Configure() {
        Config::configured = true;
        Config::Key = kKey;
        Config::timeOffset = 1000;
        Config::loginCheck = "abcdefghi";
        Config::onlineUrl = "https://api.example.test/";
        Config::mainUrl = "https://account.example.test/";
        Config::serverUrl = "https://s1.game.example.test/s1/";
        Config::orderUrl = "https://order.example.test/";
        Config::staticUrl = "https://static.example.test/";
        Config::Apply();
        ServerConfig::cur_serverurl.clear();
    }

    using Handler = std::function<FakeReply(const FakeRequest&)>;
    explicit FakeServer(Handler handler) : handler_(std::make_shared<Handler>(std::move(handler))) {}

    void Install() {
        auto handler = handler_;
        auto log = requests_;
        Network::instance().transport = [handler, log](const std::string& url, const Fields& body,
                                                       TextCallback done) {
            FakeRequest r{url, body, Decode(url)};
            log->push_back(r);
            FakeReply reply = (*handler)(r);
            if (reply.kind == FakeReply::NetworkError) return done(false, reply.text);
            if (reply.kind == FakeReply::Raw) return done(true, reply.text);
            done(true, reply.text + "|&&|" + Network::md5(reply.text + r.Query("time").value_or("") + kKey));
        };
    }
    const std::vector<FakeRequest>& requests() const { return *requests_; }
    void Clear() { requests_->clear(); }
    // The digest the server recomputes: every field's value in key order, then the key.
    static std::string ExpectedSign(const FakeRequest& r) {
        Fields all = r.query;
        // "sip" is the game server's address in the URL, not a signed field.
        std::erase_if(all, [](const auto& kv) { return kv.first == "sign" || kv.first == "sip"; });
        for (const auto& kv : r.body) all.push_back(kv);
        std::sort(all.begin(), all.end());
        std::string values;
        for (const auto& kv : all) values += kv.second;
        return Network::md5(values + kKey);
    }

    static Fields Decode(const std::string& url) {
        Fields out;
        size_t q = url.find('?');
        if (q == std::string::npos) return out;
        std::string rest = url.substr(q + 1);
        size_t at = 0;
        while (at <= rest.size()) {
            size_t end = rest.find('&', at);
            if (end == std::string::npos) end = rest.size();
            std::string pair = rest.substr(at, end - at);
            if (!pair.empty()) {
                size_t eq = pair.find('=');
                std::string k = pair.substr(0, eq), v = eq == std::string::npos ? "" : pair.substr(eq + 1);
                if (k != "act") out.emplace_back(Unescape(k), Unescape(v));
            }
            at = end + 1;
        }
        return out;
    }
    static std::string Unescape(const std::string& s) {
        std::string out;
        for (size_t i = 0; i < s.size(); ++i) {
            if (s[i] == '+') {
                out += ' ';
            } else if (s[i] == '%' && i + 2 < s.size()) {
                out += static_cast<char>(std::stoi(s.substr(i + 1, 2), nullptr, 16));
                i += 2;
            } else {
                out += s[i];
            }
        }
        return out;
    }

private:
    std::shared_ptr<Handler> handler_;
    std::shared_ptr<std::vector<FakeRequest>> requests_ = std::make_shared<std::vector<FakeRequest>>();
};

// What a callback received, for checks.
struct Got {
    int calls = 0;
    bool ok = false;
    JsonDoc doc;
    DocCallback Callback() {
        return [this](bool k, const JsonDoc& d) {
            ++calls;
            ok = k;
            doc = d;
        };
    }
    // The failure document's code, or the answer's "code"; 0 when there is neither.
    int Code() const {
        if (!doc) return 0;
        if (doc->contains("errorcode")) return doc->at("errorcode").get<int>();
        if (doc->contains("code") && doc->at("code").is_number_integer()) return doc->at("code").get<int>();
        return 0;
    }
};

// A fresh client on the test studio's settings, answering through a FakeServer the test fills in.
class NetTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Log::SetConsoleEnabled(false);
        FakeServer::Configure();
        Network::ResetForTests();
        server.Install();
    }
    void TearDown() override {
        Network::ResetForTests();
        Config::configured = false;
        eng::Log::SetConsoleEnabled(true);
    }
    // Every attempt answered by reply.
    void Answer(FakeReply reply) {
        next = [reply](const FakeRequest&) { return reply; };
    }
    void Answer(const nlohmann::json& j) { Answer(FakeReply::Json(j)); }
    Network& net() { return Network::instance(); }
    const FakeRequest& last() const { return server.requests().back(); }

    std::function<FakeReply(const FakeRequest&)> next = [](const FakeRequest&) { return FakeReply::Down(); };
    FakeServer server{[this](const FakeRequest& r) { return next(r); }};
};

}  // namespace game::TalvikFW
