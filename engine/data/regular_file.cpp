/*
 * Reads a whole file into memory after checking, on the open descriptor, that it is a regular file
 * within the caller's limit. Every check and read uses that one descriptor, so replacing the path
 * meanwhile changes nothing. Each failure returns through failed(), with a status and a message
 * but no text; Ok is set only once the end of the file is reached.
 */
#include "engine/data/regular_file.h"

#include <fmt/format.h>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace engine {
namespace {

// Called once S_ISREG has said no, so the last line covers whatever kind the tests above do not
// name.
const char* kindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a plain file";
}

RegularFile failed(RegularFile::Status status, std::string error) {
    RegularFile r;
    r.status = status;
    r.error = std::move(error);
    return r;
}

std::string errnoText(int err) {
    return std::generic_category().message(err);
}

} // namespace

// Uses the largest unit that divides the size exactly, so nothing is rounded: 65536 is "64 KiB",
// but 1536 stays "1536 bytes".
std::string sizeText(std::size_t bytes) {
    if (bytes >= (1u << 20) && bytes % (1u << 20) == 0) return fmt::format("{} MiB", bytes >> 20);
    if (bytes >= (1u << 10) && bytes % (1u << 10) == 0) return fmt::format("{} KiB", bytes >> 10);
    return fmt::format("{} bytes", bytes);
}

RegularFile readRegularFile(const std::string& path, std::size_t maxBytes) {
    using Status = RegularFile::Status;
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer that may never come. It does
    // nothing to a regular file.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        // errno is copied at once, since the formatting that follows may change it.
        const int err = errno;
        if (err == ENOENT) return failed(Status::Missing, fmt::format("{} does not exist", path));
        return failed(Status::Failed, fmt::format("cannot read {}: {}", path, errnoText(err)));
    }
    // Closes the descriptor on every return from here on, and also if an allocation throws.
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};

    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return failed(Status::Failed, fmt::format("cannot read {}: {}", path, errnoText(errno)));
    if (!S_ISREG(st.st_mode))
        return failed(Status::NotRegular,
                      fmt::format("{} is {}, not a regular file", path, kindOf(st.st_mode)));
    const std::string tooLarge = fmt::format("{} is larger than {}", path, sizeText(maxBytes));
    if (st.st_size < 0 || static_cast<unsigned long long>(st.st_size) > maxBytes)
        return failed(Status::TooLarge, tooLarge);

    RegularFile r;
    r.text.reserve(static_cast<std::size_t>(st.st_size));
    // The size is checked again while reading: the file may grow, and some (under /proc) say 0.
    char buffer[16 * 1024];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            return failed(Status::Failed, fmt::format("cannot read {}: {}", path, errnoText(errno)));
        }
        // Tested before the append, so the text never passes maxBytes; a file of exactly maxBytes
        // is accepted.
        if (r.text.size() + static_cast<std::size_t>(n) > maxBytes) return failed(Status::TooLarge, tooLarge);
        r.text.append(buffer, static_cast<std::size_t>(n));
    }
    r.status = Status::Ok;
    return r;
}

} // namespace engine
