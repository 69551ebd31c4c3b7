#pragma once
// A fast 64-bit hash of bytes (four independent lanes of multiply-rotate rounds), to tell whether a
// source file changed and whether cached pixels are the ones written. Not for security: a cache entry
// is our own file, and a changed one only costs a redraw.
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace eng {

uint64_t ContentHash(const void* data, size_t size, uint64_t seed = 0);
inline uint64_t ContentHash(std::string_view text) {
    return ContentHash(text.data(), text.size());
}

}  // namespace eng
