#pragma once
// An exclusive lock on a folder for as long as the object lives: two copies of the program on one
// data folder would write each other's files. The lock is the kernel's (flock on the folder), so a
// killed process leaves no stale lock behind and no file is created for it.
#include <string>

namespace eng {

class FolderLock {
public:
    enum class Result { Held, Busy, Failed };

    FolderLock() = default;
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    // Busy when another holder has it (another process, or another FolderLock in this one);
    // Failed (error set) when the folder cannot be opened or locked.
    Result Acquire(const std::string& folder, std::string& error);
    void Release();
    bool held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

}  // namespace eng
