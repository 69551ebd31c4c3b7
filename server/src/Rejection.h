#pragma once
// A request the server refuses before it changes anything: an HTTP status and a short reason, sent
// as plain unsigned text.
#include <string>

namespace srv {

struct Rejection {
    int status = 400;
    std::string reason;
};

}  // namespace srv
