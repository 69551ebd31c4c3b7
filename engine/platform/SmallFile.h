#pragma once
// Reads a small file of the program's own (settings, preferences) without trusting what sits at its
// path: only a regular file is read, it is opened without blocking (a FIFO put in its place cannot
// stall the game), and no more than a limit is read (a link to an endless device is refused).
#include <cstddef>
#include <string>

namespace eng {

struct SmallFile {
    enum class Status { Ok, Missing, Refused, Failed };
    Status status = Status::Failed;
    std::string bytes;  // the whole file when Ok
    std::string error;  // why, when Refused or Failed
};

SmallFile ReadSmallFile(const std::string& path, size_t maxBytes);

}  // namespace eng
