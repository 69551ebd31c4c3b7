// The browser has no libcurl: its pump is the page's fetch.
#if !defined(__EMSCRIPTEN__)
#include "engine/net/CurlLibrary.h"

#include <dlfcn.h>

#include <string>

#include "engine/core/Log.h"

namespace eng::net {

namespace {

bool gLoaded = false;

template <typename F>
bool Find(void* lib, const char* name, F& f) {
    f = reinterpret_cast<F>(dlsym(lib, name));
    if (!f) Log::Error(std::string("CurlLibrary: libcurl has no ") + name);
    return f != nullptr;
}

const CurlLibrary* Open() {
    // The soname of libcurl 7.16 and later, whichever TLS flavour the system ships.
    void* lib = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
    if (!lib) {
        const char* why = dlerror();
        Log::Error(std::string("CurlLibrary: cannot open libcurl: ") + (why ? why : "unknown error") +
                   "; every request will fail");
        return nullptr;
    }
    static CurlLibrary c;
    const bool ok =
        Find(lib, "curl_global_init", c.global_init) & Find(lib, "curl_multi_init", c.multi_init) &
        Find(lib, "curl_multi_cleanup", c.multi_cleanup) &
        Find(lib, "curl_multi_add_handle", c.multi_add_handle) &
        Find(lib, "curl_multi_remove_handle", c.multi_remove_handle) &
        Find(lib, "curl_multi_perform", c.multi_perform) &
        Find(lib, "curl_multi_info_read", c.multi_info_read) &
        Find(lib, "curl_multi_strerror", c.multi_strerror) & Find(lib, "curl_easy_init", c.easy_init) &
        Find(lib, "curl_easy_cleanup", c.easy_cleanup) & Find(lib, "curl_easy_setopt", c.easy_setopt) &
        Find(lib, "curl_easy_getinfo", c.easy_getinfo) & Find(lib, "curl_easy_strerror", c.easy_strerror) &
        Find(lib, "curl_slist_append", c.slist_append) & Find(lib, "curl_slist_free_all", c.slist_free_all);
    // Never closed: its clean-up runs at exit, after the pump's.
    if (!ok) return nullptr;
    gLoaded = true;
    return &c;
}

}  // namespace

const CurlLibrary* CurlLibrary::Get() {
    static const CurlLibrary* lib = Open();
    return lib;
}

bool CurlLibrary::Loaded() {
    return gLoaded;
}

}  // namespace eng::net

#endif
