#pragma once
// One cache entry on disk: decoded or rasterised RGBA pixels behind a small header of our own
// (magic, version, width, height, pixel format, the source's content hash, the entry's key and a
// hash of the pixels), so that reading one is a file read and a checksum, near memcpy speed.
// Written to a temporary file and renamed over the entry, so a reader sees the old entry or the
// whole new one; an entry cut short by a crash or a full disk is told by its size and checksum.
// Byte order is the machine's: the cache never leaves it.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

namespace eng {

// What an entry holds: name says which picture at which size (a resource path and raster
// geometry); sourceHash is the source file's content hash; width and height the pixels'.
struct PixelKey {
    std::string name;
    uint64_t sourceHash = 0;
    int width = 0, height = 0;
    size_t bytes() const { return static_cast<size_t>(width) * static_cast<size_t>(height) * 4; }
};

enum class EntryState {
    Good,
    Missing,    // no such file
    Truncated,  // shorter than its header says
    Corrupt,    // not an entry of this version, trailing bytes, or pixels that fail their checksum
    Stale,      // another source (the file changed) or another key
    WrongSize,  // the same source, pixels of another size
};
const char* EntryStateName(EntryState state);

namespace PixelEntry {

inline constexpr uint32_t kVersion = 1;
inline constexpr uint32_t kFormatRgba8 = 1;  // straight alpha, rows top to bottom, no padding
inline constexpr size_t kMaxKey = 4096;

// The header's size for a key, and a whole entry's.
size_t HeaderBytes(const PixelKey& key);
inline size_t FileBytes(const PixelKey& key) {
    return HeaderBytes(key) + key.bytes();
}

// Writes key.width x key.height RGBA pixels (rows pitch bytes apart) as file, through a temporary
// file beside it renamed over it. False, with the fault in error, when it cannot be written; then
// nothing is left behind.
bool Write(const std::filesystem::path& file, const PixelKey& key, const uint8_t* rgba, size_t pitch,
           std::string& error);

// Reads file into dst (key.bytes() bytes) when it is a good entry for key. dst may be written even
// when the entry turns out bad.
EntryState Read(const std::filesystem::path& file, const PixelKey& key, uint8_t* dst);

}  // namespace PixelEntry
}  // namespace eng
