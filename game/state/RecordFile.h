#pragma once
// Whole-file reads and crash-safe replacement for the record files: a save writes a temporary file
// of its own in the same folder, flushes it to disk and renames it over the old one, so the old
// file stays whole until the new one is complete. A file that cannot be used is moved aside, never deleted.
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace game {

struct RecordFile {
    static constexpr size_t kMaxBytes = 16u << 20;  // larger files are not ours

    enum class ReadStatus {
        Ok,
        Missing,
        // Too large to be ours: its bytes are not a record.
        NotOurs,
        // Its bytes could not be read (an I/O or permission error, not a regular file): the file
        // may be fine, so it must be neither set aside nor written over.
        Failed,
    };
    struct ReadResult {
        ReadStatus status = ReadStatus::Failed;
        std::vector<uint8_t> bytes;
        std::string error;
    };
    // Refuses anything but a regular file without opening it (a FIFO would block); retries a
    // failed open or read briefly before it reports Failed.
    static ReadResult Read(const std::string& path);

    // Replaces path's content with bytes and flushes the file and its folder; false (old file
    // untouched, error set) on any failure, a write past the file-size limit included. True with
    // error set when only the folder's flush failed: the new file is in place but not yet durable.
    static bool WriteAtomic(const std::string& path, std::span<const uint8_t> bytes, std::string& error);
    // Writes in place with the same flush, for the benchmark's comparison.
    static bool WriteInPlace(const std::string& path, std::span<const uint8_t> bytes, std::string& error);
    // The temporary files saves of path write before the rename are path + kTempInfix + a unique
    // suffix; the ones a killed save left are removed by RemoveLeftoverTemps.
    static constexpr std::string_view kTempInfix = ".tmp-";
    // Call only while no save of path runs (the program holds its data folder for this).
    static void RemoveLeftoverTemps(const std::string& path);

    // Renames path to path + ".unreadable-<unix seconds>" (a "-N" suffix when that exists);
    // returns the new path, or none (error set) when the rename failed.
    static std::optional<std::string> MoveAside(const std::string& path, int64_t unixSeconds,
                                                std::string& error);

    // Test seam: called before each system call with its name ("open", "read", "create", "write",
    // "fsync", "rename", "fsync-dir") and the path it works on; a nonzero errno fails that call as if the
    // system had returned it. Null removes the hook.
    using FaultHook = std::function<int(std::string_view call, const std::string& path)>;
    static void SetFaultHookForTests(FaultHook hook);
};

}  // namespace game
