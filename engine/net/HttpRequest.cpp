#include "engine/net/HttpRequest.h"

#include <curl/curl.h>

namespace eng::net {

long HttpRequest::status() const {
    if (easy_) {
        long code = 0;
        if (curl_easy_getinfo(static_cast<CURL*>(easy_), CURLINFO_RESPONSE_CODE, &code) == CURLE_OK && code)
            return code;
    }
    return status_;
}

}  // namespace eng::net
