// Reading a file whose path comes from outside (the command line, a file in the data folder a player may
// have replaced): only a regular file, and only up to a size the caller names. A FIFO would block the read
// for ever and /dev/zero never ends, so anything but a regular file is refused before a byte is read.
//
//     engine::RegularFile file = engine::readRegularFile(path, 1 << 20);
//     if (file.status == engine::RegularFile::Status::Ok) parse(file.text);
//     else if (file.status != engine::RegularFile::Status::Missing) Log::error(file.error);
#pragma once

#include <cstddef>
#include <string>

namespace engine {

struct RegularFile {
    enum class Status {
        Ok,
        Missing,    // nothing at the path
        NotRegular, // a folder, FIFO, device or socket
        TooLarge,   // more than the limit
        Failed,     // it could not be opened or read (permissions, I/O)
    };
    Status status = Status::Failed;
    std::string text;
    // For every status but Ok: one line naming the path and what was wrong ("... is a FIFO, not a regular
    // file"; "... is larger than 1 MiB").
    std::string error;
};

// Opens without blocking (O_NONBLOCK), checks the opened file itself (no window between a check and the
// open), and never holds more than maxBytes + one buffer in memory.
RegularFile readRegularFile(const std::string& path, std::size_t maxBytes);

// "1 MiB", "64 KiB", "500 bytes": the limit as the messages and the README give it.
std::string sizeText(std::size_t bytes);

} // namespace engine
