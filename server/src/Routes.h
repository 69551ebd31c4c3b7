#pragma once
// One role's pages ("user.html", "api/date.php", ...): each turns a checked request into the answer
// object the server signs. A Rejection thrown here is sent before anything is stored.
#include <cstdint>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "server/src/SignedRequest.h"

namespace srv {

using Clock = std::function<int64_t()>;  // seconds since 1970 UTC

class Routes {
public:
    virtual ~Routes() = default;
    // `page` is the path below the role's prefix. Throws Rejection{404} for a page or act it does not know.
    virtual nlohmann::json Handle(const std::string& page, const SignedRequest& request) = 0;
    // The one field a page takes in its body, "" for none.
    virtual std::string BodyField(const std::string& /*page*/) const { return ""; }
};

}  // namespace srv
