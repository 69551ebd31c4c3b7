#pragma once
// libcurl opened on first use rather than at start-up: it brings TLS, HTTP/2, IDN and a score of
// other libraries with it, which an offline start never needs. The functions the pump calls,
// looked up once.
#include <curl/curl.h>

namespace eng::net {

struct CurlLibrary {
    decltype(&curl_global_init) global_init;
    decltype(&curl_multi_init) multi_init;
    decltype(&curl_multi_cleanup) multi_cleanup;
    decltype(&curl_multi_add_handle) multi_add_handle;
    decltype(&curl_multi_remove_handle) multi_remove_handle;
    decltype(&curl_multi_perform) multi_perform;
    decltype(&curl_multi_info_read) multi_info_read;
    decltype(&curl_multi_strerror) multi_strerror;
    decltype(&curl_easy_init) easy_init;
    decltype(&curl_easy_cleanup) easy_cleanup;
    decltype(&curl_easy_setopt) easy_setopt;
    decltype(&curl_easy_getinfo) easy_getinfo;
    decltype(&curl_easy_strerror) easy_strerror;
    decltype(&curl_slist_append) slist_append;
    decltype(&curl_slist_free_all) slist_free_all;

    // The library, opened on the first call (on the main thread); null, logged once, when it
    // cannot be opened or lacks a function.
    static const CurlLibrary* Get();
    // Whether Get opened it (for tests of what start-up loads).
    static bool Loaded();
};

}  // namespace eng::net
