#pragma once
// One request's fields, checked: decoded from the query string (and a cloud save's body), its
// signature recomputed and compared, its time within the window around the server clock. Parse
// throws a Rejection for anything else.
#include <cstdint>
#include <string>

#include <httplib.h>

#include "server/src/Rejection.h"
#include "server/src/Settings.h"
#include "server/src/Signature.h"

namespace srv {

class SignedRequest {
public:
    // `bodyField` names the one field the body may carry ("" = the body must be empty).
    static SignedRequest Parse(const httplib::Request& request, const std::string& bodyField,
                               const Settings& settings, int64_t now);

    // "time" exactly as received: the answer's digest covers it.
    const std::string& Time() const { return time_; }
    const std::string& Act() const { return act_; }
    // The peer's address, for the limits kept per address.
    const std::string& Remote() const { return remote_; }
    // The signed fields (all but "act", "sip" and "sign").
    const Fields& All() const { return fields_; }

    bool Has(const std::string& key) const { return fields_.count(key) != 0; }
    std::string Get(const std::string& key) const;
    // A 400 rejection when the field is missing.
    const std::string& Require(const std::string& key) const;
    // A 400 rejection when missing or not a whole decimal number.
    int64_t RequireInt(const std::string& key) const;
    // `fallback` when missing or empty; a 400 rejection when not a number.
    int64_t IntOr(const std::string& key, int64_t fallback) const;

    static bool ParseInt(const std::string& text, int64_t& out);

private:
    Fields fields_;
    std::string time_;
    std::string act_;
    std::string remote_;
};

}  // namespace srv
