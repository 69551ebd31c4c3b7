/*
 * Stores and reads back one picture as a fixed header, the key's name and then tightly packed RGBA
 * rows. Write hashes the packed pixels, puts everything in a temporary file and renames that over
 * the entry only once it has been closed without error. Read goes through the same layout in
 * order, comparing the header and name with the wanted key before it reads pixels into the
 * caller's buffer, and accepts them only if their hash matches. The two must agree on the layout,
 * so a change to one needs the same change in the other.
 */
#include "engine/resources/PixelEntry.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <system_error>
#include <vector>

#include <unistd.h>

#include "engine/resources/ContentHash.h"

namespace eng {

const char* EntryStateName(EntryState state) {
    switch (state) {
        case EntryState::Good:
            return "good";
        case EntryState::Missing:
            return "missing";
        case EntryState::Truncated:
            return "truncated";
        case EntryState::Corrupt:
            return "corrupt";
        case EntryState::Stale:
            return "stale (its source changed)";
        case EntryState::WrongSize:
            return "of another size";
    }
    // Reached only by a value outside the enumerators.
    return "?";
}

namespace PixelEntry {

namespace fs = std::filesystem;

namespace {

constexpr char kMagic[4] = {'Q', 'Q', 'P', 'X'};

struct Header {
    char magic[4];
    uint32_t version;
    uint32_t width, height;
    uint32_t format;
    uint32_t keyLength;
    uint64_t sourceHash;
    uint64_t pixelsHash;
};
// The struct is written and read as raw bytes, so its layout is the file format. Six 4-byte fields
// take 24 bytes and two 8-byte hashes take 16, which leaves no padding.
static_assert(sizeof(Header) == 40);

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

bool ReadAll(std::FILE* f, void* dst, size_t n) {
    return std::fread(dst, 1, n, f) == n;
}

}  // namespace

// The name follows the header without a terminator: a 10-byte name gives 40 + 10 = 50, and a 2x2
// picture adds 16 bytes of pixels for a file of 66.
size_t HeaderBytes(const PixelKey& key) {
    return sizeof(Header) + key.name.size();
}

bool Write(const fs::path& file, const PixelKey& key, const uint8_t* rgba, size_t pitch, std::string& error) {
    // The same limit on the name is applied in Read, so a longer one must be refused here or its
    // entry could never be read back.
    if (key.width <= 0 || key.height <= 0 || key.name.empty() || key.name.size() > kMaxKey || !rgba) {
        error = "not an entry: " + std::to_string(key.width) + "x" + std::to_string(key.height) +
                " pixels, key of " + std::to_string(key.name.size()) + " bytes";
        return false;
    }
    const size_t row = static_cast<size_t>(key.width) * 4;
    Header h{};
    std::memcpy(h.magic, kMagic, 4);
    h.version = kVersion;
    h.width = static_cast<uint32_t>(key.width);
    h.height = static_cast<uint32_t>(key.height);
    h.format = kFormatRgba8;
    h.keyLength = static_cast<uint32_t>(key.name.size());
    h.sourceHash = key.sourceHash;
    // Rows without gaps can be hashed in place. With a width of 100 a row is 400 bytes; a pitch of
    // 512 would bring 112 bytes of padding into the hash, so the rows are copied together first.
    if (pitch == row) {
        h.pixelsHash = ContentHash(rgba, key.bytes());
    } else {  // the checksum is of the packed rows, as they are stored
        std::vector<uint8_t> packed(key.bytes());
        for (int y = 0; y < key.height; ++y)
            std::memcpy(packed.data() + y * row, rgba + static_cast<size_t>(y) * pitch, row);
        h.pixelsHash = ContentHash(packed.data(), packed.size());
    }
    // A name of this process and call of its own, so two writers (threads, or two copies of the
    // game on one cache folder) never share a temporary file.
    static std::atomic<uint64_t> serial{0};
    char suffix[48];
    std::snprintf(suffix, sizeof suffix, ".%ld.%llu.tmp", static_cast<long>(::getpid()),
                  static_cast<unsigned long long>(serial.fetch_add(1)));
    fs::path temp = file;
    temp += suffix;
    bool ok = false;
    {
        File f(std::fopen(temp.c_str(), "wb"));
        if (!f) {
            error = "cannot create " + temp.filename().string() + ": " + std::strerror(errno);
            return false;
        }
        ok = std::fwrite(&h, sizeof h, 1, f.get()) == 1 &&
             std::fwrite(key.name.data(), 1, key.name.size(), f.get()) == key.name.size();
        for (int y = 0; ok && y < key.height; ++y)
            ok = std::fwrite(rgba + static_cast<size_t>(y) * pitch, 1, row, f.get()) == row;
        if (!ok) error = std::string("cannot write: ") + std::strerror(errno);
        // Closing flushes what is still buffered, so a full disk may show only here. release()
        // hands the file over first, so that the closer does not close it a second time.
        if (std::fclose(f.release()) != 0 && ok) {
            ok = false;
            error = std::string("cannot write: ") + std::strerror(errno);
        }
    }
    std::error_code ec;
    if (ok) {
        fs::rename(temp, file, ec);  // atomic: readers see the old entry or this one
        if (ec) {
            ok = false;
            error = "cannot rename it into place: " + ec.message();
        }
    }
    if (!ok) fs::remove(temp, ec);
    return ok;
}

EntryState Read(const fs::path& file, const PixelKey& key, uint8_t* dst) {
    File f(std::fopen(file.c_str(), "rb"));
    if (!f) return EntryState::Missing;
    Header h{};
    if (!ReadAll(f.get(), &h, sizeof h)) return EntryState::Truncated;
    // keyLength comes from the file, so it is bounded here before a string of that length is
    // allocated.
    if (std::memcmp(h.magic, kMagic, 4) != 0 || h.version != kVersion || h.format != kFormatRgba8 ||
        h.keyLength > kMaxKey || h.width == 0 || h.height == 0)
        return EntryState::Corrupt;
    std::string name(h.keyLength, '\0');
    if (!ReadAll(f.get(), name.data(), name.size())) return EntryState::Truncated;
    // Name and source are compared before the size, so WrongSize is reported only for an entry of
    // the same picture and source.
    if (name != key.name || h.sourceHash != key.sourceHash) return EntryState::Stale;
    if (h.width != static_cast<uint32_t>(key.width) || h.height != static_cast<uint32_t>(key.height))
        return EntryState::WrongSize;
    if (!ReadAll(f.get(), dst, key.bytes())) return EntryState::Truncated;
    char extra;
    // The pixels must end the file; one byte more means the entry does not match its header.
    if (std::fread(&extra, 1, 1, f.get()) != 0) return EntryState::Corrupt;
    if (ContentHash(dst, key.bytes()) != h.pixelsHash) return EntryState::Corrupt;
    return EntryState::Good;
}

}  // namespace PixelEntry
}  // namespace eng
