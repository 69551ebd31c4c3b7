#include "engine/render/GlDriverPin.h"

#include <dlfcn.h>
#include <link.h>

#include <cstring>

namespace eng {
namespace {

int PinOne(dl_phdr_info* info, size_t, void*) {
    const char* name = info->dlpi_name;
    if (!name || !*name) return 0;
    static const char* const kParts[] = {"_dri.so",  "libGL",   "libEGL",     "libGLES",
                                         "libglapi", "libLLVM", "libgallium", "libdrm"};
    for (const char* part : kParts)
        if (std::strstr(name, part)) {
            // NOLOAD: only what is loaded already; NODELETE: never unloaded from now on.
            dlopen(name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            break;
        }
    return 0;
}

}  // namespace

void PinGlDriver() {
    dl_iterate_phdr(PinOne, nullptr);
}

}  // namespace eng
