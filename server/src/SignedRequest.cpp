#include "server/src/SignedRequest.h"

#include <charconv>

#include "server/src/FormCodec.h"
#include "server/src/OutsideText.h"

namespace srv {

namespace {

bool ValidKey(const std::string& key) {
    if (key.empty()) return false;
    for (char c : key)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) return false;
    return true;
}

}  // namespace

bool SignedRequest::ParseInt(const std::string& text, int64_t& out) {
    if (text.empty()) return false;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

SignedRequest SignedRequest::Parse(const httplib::Request& request, const std::string& bodyField,
                                   const Settings& settings, int64_t now) {
    if (request.target.size() > settings.maxUrlBytes) throw Rejection{413, "URL too long"};
    if (request.body.size() > settings.maxBodyBytes) throw Rejection{413, "body too large"};

    std::string_view target = request.target;
    std::size_t q = target.find('?');
    auto query = ParseForm(q == std::string_view::npos ? std::string_view() : target.substr(q + 1));
    if (!query) throw Rejection{400, "malformed query"};
    auto body = ParseForm(request.body);
    if (!body) throw Rejection{400, "malformed body"};
    for (const auto& [key, value] : *body)
        if (key != bodyField) throw Rejection{400, "unexpected body field " + key};

    SignedRequest r;
    std::string sign;
    bool hasSign = false, hasAct = false, hasSip = false;
    auto take = [&](const std::string& key, const std::string& value) {
        if (!ValidKey(key)) throw Rejection{400, "malformed field name"};
        if (key == "sign" || key == "act" || key == "sip") {
            bool& seen = key == "sign" ? hasSign : key == "act" ? hasAct : hasSip;
            if (seen) throw Rejection{400, "field " + key + " given twice"};
            seen = true;
            if (key == "sign") sign = value;
            if (key == "act") r.act_ = value;
            return;
        }
        // A repeated field would leave it open which of its values the signature covers.
        if (!r.fields_.emplace(key, value).second) throw Rejection{400, "field " + key + " given twice"};
    };
    for (const auto& [key, value] : *query) take(key, value);
    for (const auto& [key, value] : *body) take(key, value);

    if (!hasSign) throw Rejection{403, "missing signature"};
    if (!ConstantTimeEquals(sign, SignFields(r.fields_, settings.key))) throw Rejection{403, "bad signature"};

    auto time = r.fields_.find("time");
    if (time == r.fields_.end()) throw Rejection{400, "missing field time"};
    r.time_ = time->second;
    int64_t t = 0;
    if (!ParseInt(r.time_, t)) throw Rejection{400, "malformed field time"};
    // The game adds the offset to its clock. Retries resend the same time, so the window, not a
    // one-use nonce, is what keeps an old request from being played again later.
    // Bounds from the server's own small numbers, so that no time sent can overflow the comparison.
    int64_t expected = now + settings.timeOffset;
    if (t < expected - settings.timeWindow || t > expected + settings.timeWindow)
        throw Rejection{403, "time out of window"};
    // Both stores must keep a value alike, so text they would cut or refuse is refused here. A log
    // message is kept with its odd bytes replaced instead: a crash report is worth reading anyway.
    for (const auto& [key, value] : r.fields_)
        if (key != "log" && !IsCleanText(value)) throw Rejection{400, "malformed field " + key};
    r.remote_ = request.remote_addr;
    return r;
}

std::string SignedRequest::Get(const std::string& key) const {
    auto it = fields_.find(key);
    return it == fields_.end() ? std::string() : it->second;
}

const std::string& SignedRequest::Require(const std::string& key) const {
    auto it = fields_.find(key);
    if (it == fields_.end()) throw Rejection{400, "missing field " + key};
    return it->second;
}

int64_t SignedRequest::RequireInt(const std::string& key) const {
    int64_t v = 0;
    if (!ParseInt(Require(key), v)) throw Rejection{400, "malformed field " + key};
    return v;
}

int64_t SignedRequest::IntOr(const std::string& key, int64_t fallback) const {
    std::string text = Get(key);
    if (text.empty()) return fallback;
    int64_t v = 0;
    if (!ParseInt(text, v)) throw Rejection{400, "malformed field " + key};
    return v;
}

}  // namespace srv
