#include "game/state/RecordFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <memory>
#include <mutex>
#include <thread>

namespace game {

namespace {

std::mutex& HookLock() {
    static std::mutex m;
    return m;
}
std::shared_ptr<const RecordFile::FaultHook>& Hook() {
    static std::shared_ptr<const RecordFile::FaultHook> hook;
    return hook;
}

// The test seam: true (errno set) when the hook fails this call. The hook runs unlocked, so a slow
// one (a test's slow disk) does not serialise saves on several threads.
bool Fault(std::string_view call, const std::string& path) {
    std::shared_ptr<const RecordFile::FaultHook> hook;
    {
        std::lock_guard<std::mutex> lock(HookLock());
        hook = Hook();
    }
    if (!hook) return false;
    const int err = (*hook)(call, path);
    if (err == 0) return false;
    errno = err;
    return true;
}

std::string Describe(const char* step, const std::string& path, int err) {
    return std::string(step) + " " + path + ": " + std::strerror(err);
}

bool WriteAll(int fd, const std::string& path, std::span<const uint8_t> bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = Fault("write", path) ? -1 : ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

// A write past the file-size limit (ulimit -f) raises SIGXFSZ, which ends the process; ignored, the
// write fails with EFBIG and the save fails like any other.
void IgnoreFileSizeSignal() {
    static std::once_flag once;
    std::call_once(once, [] { std::signal(SIGXFSZ, SIG_IGN); });
}

// Writes to fd, flushes it to the device and closes it; on failure error names the step.
bool FlushClose(int fd, const std::string& path, std::span<const uint8_t> bytes, std::string& error) {
    if (!WriteAll(fd, path, bytes)) {
        error = Describe("cannot write", path, errno);
        ::close(fd);
        return false;
    }
    if (Fault("fsync", path) || ::fsync(fd) != 0) {
        error = Describe("cannot flush", path, errno);
        ::close(fd);
        return false;
    }
    if (::close(fd) != 0) {
        error = Describe("cannot close", path, errno);
        return false;
    }
    return true;
}

bool Exists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 || errno != ENOENT;
}

}  // namespace

namespace {

// One attempt at reading path whole; retry is cleared when another attempt cannot help.
RecordFile::ReadResult ReadOnce(const std::string& path, bool& retry) {
    using RS = RecordFile::ReadStatus;
    RecordFile::ReadResult r;
    retry = true;
    // Anything but a regular file is refused before it is opened: opening a FIFO would block.
    struct stat before {};
    if (::stat(path.c_str(), &before) == 0 && !S_ISREG(before.st_mode)) {
        r.error = path + " is not a regular file";
        retry = false;
        return r;
    }
    // Non-blocking all the same, in case the file is replaced between the two calls.
    const int fd = Fault("open", path) ? -1 : ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT || errno == ENOTDIR) {
            r.status = RS::Missing;
        } else {
            r.error = Describe("cannot open", path, errno);
        }
        return r;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        r.error = Describe("cannot stat", path, errno);
    } else if (!S_ISREG(st.st_mode)) {
        r.error = path + " is not a regular file";
        retry = false;
    } else if (static_cast<uint64_t>(st.st_size) > RecordFile::kMaxBytes) {
        r.status = RS::NotOurs;
        r.error = path + " is larger than " + std::to_string(RecordFile::kMaxBytes) + " bytes";
    } else {
        r.bytes.resize(static_cast<size_t>(st.st_size));
        size_t done = 0;
        for (;;) {
            if (done == r.bytes.size()) {
                if (r.bytes.size() > RecordFile::kMaxBytes) break;
                r.bytes.resize(r.bytes.size() + 4096);  // the file grew since fstat
            }
            const ssize_t n =
                Fault("read", path) ? -1 : ::read(fd, r.bytes.data() + done, r.bytes.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                r.error = Describe("cannot read", path, errno);
                break;
            }
            if (n == 0) break;
            done += static_cast<size_t>(n);
        }
        r.bytes.resize(done);
        if (r.error.empty() && done > RecordFile::kMaxBytes) {
            r.status = RS::NotOurs;
            r.error = path + " is too large";
        }
        if (r.error.empty()) r.status = RS::Ok;
    }
    ::close(fd);
    if (r.status != RS::Ok) r.bytes.clear();
    return r;
}

}  // namespace

RecordFile::ReadResult RecordFile::Read(const std::string& path) {
    // EIO, EMFILE, EINTR and the like may pass; a few short waits cost nothing when they do not.
    static constexpr int kWaitsMs[] = {10, 40};
    bool retry = true;
    ReadResult r = ReadOnce(path, retry);
    for (int waitMs : kWaitsMs) {
        if (r.status != ReadStatus::Failed || !retry) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(waitMs));
        r = ReadOnce(path, retry);
    }
    return r;
}

bool RecordFile::WriteAtomic(const std::string& path, std::span<const uint8_t> bytes, std::string& error) {
    IgnoreFileSizeSignal();
    // A temporary file of this save's own, created exclusively: another save of the same path (a
    // second copy of the program, another thread) cannot truncate or rename it under this one.
    std::string temp = path + std::string(kTempInfix) + "XXXXXX";
    const int fd = Fault("create", temp) ? -1 : ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) {
        error = Describe("cannot create a temporary file for", path, errno);
        return false;
    }
    if (::fchmod(fd, 0644) != 0) {
        error = Describe("cannot set the mode of", temp, errno);
        ::close(fd);
        ::unlink(temp.c_str());
        return false;
    }
    if (!FlushClose(fd, temp, bytes, error)) {
        ::unlink(temp.c_str());
        return false;
    }
    if (Fault("rename", path) || ::rename(temp.c_str(), path.c_str()) != 0) {
        error = Describe("cannot replace", path, errno);
        ::unlink(temp.c_str());
        return false;
    }
    // The rename lives in the folder: flush it too, or a power cut may bring the old file back.
    // The new file is in place either way, so a failure here is a note, not a failed save.
    const std::string folder = std::filesystem::path(path).parent_path().string();
    const std::string dir = folder.empty() ? "." : folder;
    const int dirFd = Fault("fsync-dir", dir) ? -1 : ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0 || ::fsync(dirFd) != 0) {
        error = Describe("saved, but a power cut may undo it: cannot flush the folder", dir, errno);
    } else {
        error.clear();
    }
    if (dirFd >= 0) ::close(dirFd);
    return true;
}

bool RecordFile::WriteInPlace(const std::string& path, std::span<const uint8_t> bytes, std::string& error) {
    IgnoreFileSizeSignal();
    const int fd =
        Fault("create", path) ? -1 : ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = Describe("cannot create", path, errno);
        return false;
    }
    return FlushClose(fd, path, bytes, error);
}

void RecordFile::RemoveLeftoverTemps(const std::string& path) {
    const std::filesystem::path p(path);
    const std::string prefix = p.filename().string() + std::string(kTempInfix);
    const std::string oldName = p.filename().string() + ".tmp";  // the name saves used before
    std::error_code ec;
    std::filesystem::directory_iterator it(p.parent_path().empty() ? "." : p.parent_path(), ec);
    for (; !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.rfind(prefix, 0) != 0 && name != oldName) continue;
        std::error_code removeError;
        if (it->is_regular_file(removeError)) std::filesystem::remove(it->path(), removeError);
    }
}

std::optional<std::string> RecordFile::MoveAside(const std::string& path, int64_t unixSeconds,
                                                 std::string& error) {
    const std::string base = path + ".unreadable-" + std::to_string(unixSeconds);
    std::string candidate = base;
    for (int n = 1; n <= 1000; ++n) {
        if (!Exists(candidate)) {
            if (::rename(path.c_str(), candidate.c_str()) == 0) return candidate;
            error = Describe("cannot rename", path, errno);
            return std::nullopt;
        }
        candidate = base + "-" + std::to_string(n);
    }
    error = "no free name to move " + path + " aside";
    return std::nullopt;
}

void RecordFile::SetFaultHookForTests(FaultHook hook) {
    auto next = hook ? std::make_shared<const FaultHook>(std::move(hook)) : nullptr;
    std::lock_guard<std::mutex> lock(HookLock());
    Hook() = std::move(next);
}

}  // namespace game
