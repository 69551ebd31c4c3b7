// The request's status in the browser: the fetch's, copied when it ends (no live status as curl's).
#include "engine/net/HttpRequest.h"

namespace eng::net {

long HttpRequest::status() const {
    return status_;
}

}  // namespace eng::net
