#include "game/server/Network.h"

#include <algorithm>
#include <chrono>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "engine/formats/Digest.h"
#include "engine/net/FormEncoding.h"
#include "engine/net/HttpPump.h"
#include "game/Game.h"
#include "game/server/JsonDepth.h"
#include "game/server/KorvFW.h"
#include "game/server/SingleQuotedJson.h"

namespace game::TalvikFW {

namespace {

// The static holds a pointer rather than the object, so that ResetForTests can drop the instance.
std::unique_ptr<Network>& Instance() {
    static std::unique_ptr<Network> instance;
    return instance;
}

// One raw attempt: a form POST through the engine's request pump, waited on frame by frame until
// it ends or its time budget on the client's clock runs out.
eng::Routine RawAttempt(std::string url, std::string body, int timeoutSeconds, Network::Clock clock,
                        TextCallback done) {
    eng::net::HttpOptions options;
    options.maxBodyBytes = Network::kMaxAnswerBytes;
    auto request = eng::net::HttpPump::Instance().Post(url, std::move(body),
                                                       "application/x-www-form-urlencoded", options);
    // A routine cut short (its host gone) stops its transfer too.
    struct StopWithRoutine {
        eng::net::HttpRequestPtr request;
        ~StopWithRoutine() { request->Cancel(); }
    } stop{request};
    const double start = clock();
    while (!request->IsDone()) {
        if (timeoutSeconds > 0 && clock() - start >= timeoutSeconds) {
            request->Cancel();
            done(false, "no answer within " + std::to_string(timeoutSeconds) + " s");
            co_return;
        }
        co_await eng::NextFrame{};
    }
    if (request->ok()) {
        done(true, request->body());
    } else {
        done(false, request->error());
    }
}

}  // namespace

// Shared by the callbacks of all attempts of one request, so the count and the completed flag
// carry over from one to the next.
struct Network::RetryState {
    std::string url;
    int64_t time = 0;
    int retry = 0;
    Fields body;
    DocCallback callback;
    bool completed = false;
};

Network::Network() : verlist(std::make_shared<nlohmann::json>(nlohmann::json::array())) {
    clock = &Network::SteadySeconds;
    transport = [this](const std::string& url, const Fields& body, TextCallback done) {
        StartDefaultTransport(url, body, std::move(done));
    };
    GetKorvFW();
}

double Network::SteadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

Network::~Network() {
    *alive_ = false;
}

Network& Network::instance() {
    auto& inst = Instance();
    if (!inst) inst.reset(new Network());
    return *inst;
}

void Network::ResetForTests() {
    // The next instance() is a fresh one; its host component comes with the next scene that asks.
    Instance().reset();
    // This is no part of the instance, so dropping that does not clear it.
    ServerConfig::cur_serverurl.clear();
}

std::string Network::md5(const std::string& str) {
    return eng::Md5Hex(str);
}

void Network::DictionarySort(Fields& fields) {
    // Byte order of the keys; a key sorts before every longer key it starts.
    std::stable_sort(fields.begin(), fields.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
}

// The signature covers the raw values in key order, while the query carries them encoded. For b=2
// and a=1 with b in the filter, the result is "&a=1&sign=" plus the md5 of "12" and the key.
std::string Network::Form_to_Http(Fields fields, const std::vector<std::string>& filter) {
    DictionarySort(fields);
    std::string query;
    std::string values;
    for (const auto& [key, value] : fields) {
        if (std::find(filter.begin(), filter.end(), key) == filter.end()) {
            query += '&';
            query += key;
            query += '=';
            query += eng::net::FormEncode(value);
        }
        // Outside the if on purpose: a filtered field is left out of the query but still signed.
        values += value;
    }
    return query + "&sign=" + md5(values + Config::Key);
}

JsonDoc Network::Http_to_JsonDoc(const std::string& result, int64_t time) {
    if (result.empty()) {
        eng::Log::Error("Http_to_JsonDoc 结果为空");
        return nullptr;
    }
    static constexpr std::string_view kSeparator = "|&&|";
    std::vector<std::string> pieces;
    size_t start = 0;
    for (;;) {
        const size_t at = result.find(kSeparator, start);
        const size_t end = at == std::string::npos ? result.size() : at;
        if (end > start) pieces.push_back(result.substr(start, end - start));
        if (at == std::string::npos) break;
        start = at + kSeparator.size();
    }
    if (pieces.size() != 2) {
        eng::Log::Error("Http_to_JsonDoc 错误");
        return nullptr;
    }
    if (md5(pieces[0] + std::to_string(time) + Config::Key) != pieces[1]) {
        eng::Log::Error("Http_to_JsonDoc 校验失败");
        return nullptr;
    }
    std::string text = std::move(pieces[0]);
    if (text.starts_with('[')) text = "{'list':" + text + "}";
    // Whoever holds the key (it ships in every client) can sign an answer: its size and depth are
    // bounded before it is parsed.
    if (text.size() > kMaxAnswerBytes) {
        eng::Log::Error("Http_to_JsonDoc: the answer is larger than " + std::to_string(kMaxAnswerBytes) +
                        " bytes");
        return nullptr;
    }
    const std::string json = SingleQuotedJson(text);
    if (JsonNestingDepth(json, kMaxAnswerDepth) > kMaxAnswerDepth) {
        eng::Log::Error("Http_to_JsonDoc: the answer nests deeper than " + std::to_string(kMaxAnswerDepth) +
                        " levels");
        return nullptr;
    }
    nlohmann::json doc = nlohmann::json::parse(json, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        // A signed answer that is no JSON object: handed on as an absent document.
        eng::Log::Error("Http_to_JsonDoc: the answer is not a JSON object");
        return nullptr;
    }
    return std::make_shared<nlohmann::json>(std::move(doc));
}

// The number is stored under "errorcode", not "code", so AnswerReader::Code gives nullopt for this
// document.
JsonDoc Network::error_msg(int code) {
    return std::make_shared<nlohmann::json>(nlohmann::json{{"errorcode", code}, {"error", "您的网络不稳定"}});
}

int64_t Network::GetCurTime() {
    // Unix time, whatever the zone: the time a request carries is the time, and the server checks
    // it against its own clock.
    return eng::Time::UnixSeconds();
}

int64_t Network::RequestTime() {
    return GetCurTime() + Config::timeOffset;
}

// retry counts the extra attempts, so 5 allows up to six sends, all with the same time and body.
void Network::Post(const std::string& url, int64_t time, int retry, const Fields& body,
                   DocCallback callback) {
    auto state = std::make_shared<RetryState>();
    state->url = url;
    state->time = time;
    state->retry = retry;
    state->body = body;
    state->callback = std::move(callback);
    Attempt(state);
}

void Network::Attempt(const std::shared_ptr<RetryState>& state) {
    std::weak_ptr<bool> alive = alive_;
    Post(state->url, state->time, state->body, [this, alive, state](bool ok, const JsonDoc& doc) {
        if (state->completed) return;
        // Only a failed send is repeated; an answer that was refused arrives as ok with a null
        // document. Once the Network is gone, this must not be used, so the failure goes to the
        // caller even with retries left.
        if (!ok && state->retry > 0 && !alive.expired()) {
            --state->retry;
            Attempt(state);
            return;
        }
        state->completed = true;
        if (state->callback) state->callback(ok, doc);
    });
}

void Network::Post(const std::string& url, int64_t time, const Fields& body, DocCallback callback) {
    Post(url, body, [time, callback = std::move(callback)](bool ok, const std::string& text) {
        if (!callback) return;
        if (ok) {
            // A true result does not promise a document: callers must test it for null.
            callback(true, Http_to_JsonDoc(text, time));
        } else {
            callback(false, error_msg(ErrorCode::NoNetwork));
        }
    });
}

void Network::Post(const std::string& url, const Fields& body, TextCallback callback) {
    // A transport that answers twice still reaches the caller once.
    auto once = std::make_shared<TextCallback>(std::move(callback));
    TextCallback done = [once](bool ok, const std::string& text) {
        // Emptied before the call, so a second answer finds nothing to call even while cb is still
        // running.
        TextCallback cb = std::move(*once);
        *once = nullptr;
        if (cb) cb(ok, text);
    };
    if (!transport) {
        done(false, "no transport");
        return;
    }
    transport(url, body, std::move(done));
}

void Network::StartDefaultTransport(const std::string& url, const Fields& body, TextCallback done) {
    if (!Config::configured) {
        // No settings file: the game plays offline and nothing is ever sent.
        done(false, "no server configured");
        return;
    }
    KorvFW* host = GetKorvFW();
    if (!host) {
        done(false, "no scene to run the request in");
        return;
    }
    std::string form;
    for (const auto& [key, value] : body) {
        if (!form.empty()) form += '&';
        form += eng::net::FormEncode(key) + "=" + eng::net::FormEncode(value);
    }
    host->StartRoutine(
        RawAttempt(url, std::move(form), Timeout, clock ? clock : &Network::SteadySeconds, std::move(done)));
}

KorvFW* Network::GetKorvFW() {
    return KorvFW::Host();
}

}  // namespace game::TalvikFW
