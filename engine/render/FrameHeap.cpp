#include "engine/render/FrameHeap.h"

#include <cstdlib>  // defines __GLIBC__ where the C library is glibc

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace eng {

void KeepFrameMemory() {
#if defined(__GLIBC__)
    // Free memory at the heap's top kept at most; a dense board's frame takes 12 to 17 MB. This also
    // fixes the mapping threshold at its 128 KB default, so large buffers (raster tiles, textures'
    // pixels) are still mapped on their own and go back as soon as they are freed.
    constexpr int kKeepBytes = 32 << 20;
    mallopt(M_TRIM_THRESHOLD, kKeepBytes);
#endif
}

}  // namespace eng
