#include "engine/net/HttpRequest.h"

#include "engine/net/CurlLibrary.h"

namespace eng::net {

long HttpRequest::status() const {
    // A handle exists only once the library is open.
    if (const CurlLibrary* curl = easy_ ? CurlLibrary::Get() : nullptr) {
        long code = 0;
        if (curl->easy_getinfo(static_cast<CURL*>(easy_), CURLINFO_RESPONSE_CODE, &code) == CURLE_OK && code)
            return code;
    }
    return status_;
}

}  // namespace eng::net
