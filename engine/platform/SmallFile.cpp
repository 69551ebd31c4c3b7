#include "engine/platform/SmallFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace eng {

namespace {

std::string Describe(const char* what, const std::string& path) {
    return std::string(what) + " " + path + ": " + std::strerror(errno);
}

}  // namespace

SmallFile ReadSmallFile(const std::string& path, size_t maxBytes) {
    SmallFile r;
    const std::string tooLarge = path + " is larger than " + std::to_string(maxBytes) + " bytes";
    // Anything but a regular file is refused before it is opened: opening a FIFO would block.
    struct stat before {};
    if (::stat(path.c_str(), &before) != 0) {
        if (errno == ENOENT || errno == ENOTDIR) {
            r.status = SmallFile::Status::Missing;
        } else {
            r.error = Describe("cannot stat", path);
        }
        return r;
    }
    if (!S_ISREG(before.st_mode)) {
        r.status = SmallFile::Status::Refused;
        r.error = path + " is not a regular file";
        return r;
    }
    // Non-blocking all the same, in case the file is replaced between the two calls.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT || errno == ENOTDIR) {
            r.status = SmallFile::Status::Missing;
        } else {
            r.error = Describe("cannot open", path);
        }
        return r;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        r.error = Describe("cannot stat", path);
    } else if (!S_ISREG(st.st_mode)) {
        r.status = SmallFile::Status::Refused;
        r.error = path + " is not a regular file";
    } else if (static_cast<unsigned long long>(st.st_size) > maxBytes) {
        r.status = SmallFile::Status::Refused;
        r.error = tooLarge;
    } else {
        // One byte past the limit tells a file that grew since fstat from one that fits.
        std::string bytes(static_cast<size_t>(st.st_size) + 1, '\0');
        size_t done = 0;
        for (;;) {
            if (done == bytes.size()) {
                if (done > maxBytes) break;
                bytes.resize(std::min(done + 4096, maxBytes + 1));  // the file grew since fstat
            }
            const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                r.error = Describe("cannot read", path);
                break;
            }
            if (n == 0) break;
            done += static_cast<size_t>(n);
        }
        if (r.error.empty() && done > maxBytes) {
            r.status = SmallFile::Status::Refused;
            r.error = tooLarge;
        } else if (r.error.empty()) {
            bytes.resize(done);
            r.bytes = std::move(bytes);
            r.status = SmallFile::Status::Ok;
        }
    }
    ::close(fd);
    return r;
}

}  // namespace eng
