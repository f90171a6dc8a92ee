/*
 * Reads, writes, appends to, lists and deletes files through POSIX calls and std::filesystem.
 * Failures are turned into text by one helper and come back as false or an empty optional.
 * Whole-file writes meet in one function that makes the parent folders and then picks the atomic
 * or the in-place way. Appends take a separate route, under a lock for each path.
 */
#include "engine/data/files.h"

#include "engine/core/app.h"
#include "engine/core/log.h"
#include "engine/data/safe_name.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <mutex>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <unordered_map>

namespace engine {
namespace {

namespace fs = std::filesystem;

// Returns false so that callers can report and leave in one statement. The message goes to the
// caller's string when there is one, and to the log as a warning otherwise.
bool fail(std::string* error, std::string_view what, const std::string& path, std::string_view reason) {
    std::string message = fmt::format("{} '{}': {}", what, path, reason);
    if (error)
        *error = std::move(message);
    else
        Log::warning(message);
    return false;
}

std::string errnoText(int err) {
    return std::generic_category().message(err);
}

// Closes on every path out of a function.
class Fd {
public:
    explicit Fd(int fd) : m_fd(fd) {}
    ~Fd() {
        if (m_fd >= 0) ::close(m_fd);
    }
    // A copy would close the same descriptor twice, and by then the number could belong to another
    // open file.
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return m_fd; }
    bool valid() const { return m_fd >= 0; }
    // Closes now so that a failing close (a deferred write error) can be reported.
    int close() {
        const int r = ::close(m_fd);
        // Cleared even when the close failed, so the destructor doesn't close the number again.
        m_fd = -1;
        return r;
    }

private:
    int m_fd;
};

// errno of the failing call, or 0.
int writeAll(int fd, std::span<const std::uint8_t> bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        // write() may take only part of the data. If 60 of 100 bytes go through, the next turn
        // starts at offset 60 with 40 left; a call interrupted by a signal is simply repeated.
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        done += static_cast<size_t>(n);
    }
    return 0;
}

template <typename Out> bool readWhole(const std::string& path, Out& out, std::string* error) {
    Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd.valid()) return fail(error, "Cannot read", path, errnoText(errno));
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) return fail(error, "Cannot read", path, errnoText(errno));
    // Opening a folder read-only succeeds, so it has to be refused here to get a clear message.
    if (S_ISDIR(st.st_mode)) return fail(error, "Cannot read", path, "it is a folder");
    out.clear();
    // The size is only a hint for the reservation. The loop reads until the end of the file, so a
    // file that grows, or one that reports size 0 as those in /proc do, is still read whole.
    if (S_ISREG(st.st_mode) && st.st_size > 0) out.reserve(static_cast<size_t>(st.st_size));
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            return fail(error, "Cannot read", path, errnoText(errno));
        }
        out.insert(out.end(), buffer, buffer + n);
    }
    return true;
}

std::string parentOf(const std::string& path) {
    const fs::path parent = fs::path(path).parent_path();
    // A bare name such as "save.dat" has no parent part, so its folder is the current one.
    return parent.empty() ? std::string(".") : parent.string();
}

bool makeParents(const std::string& path, std::string* error) {
    const std::string parent = parentOf(path);
    std::error_code ec;
    if (fs::is_directory(parent, ec)) return true;
    fs::create_directories(parent, ec);
    // The outcome is judged by whether the folder is there, not by the error code, so it counts as
    // success if another process made it in the meantime.
    if (fs::is_directory(parent, ec)) return true;
    return fail(error, "Cannot create the folder of", path, ec ? ec.message() : "not a folder");
}

bool writeInPlace(const std::string& path, std::span<const std::uint8_t> bytes, std::string* error) {
    // O_TRUNC empties the file at once, so a write that fails midway leaves the old content gone;
    // writeAtomic() is the way that keeps it.
    Fd fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    if (!fd.valid()) return fail(error, "Cannot write", path, errnoText(errno));
    if (const int err = writeAll(fd.get(), bytes)) return fail(error, "Cannot write", path, errnoText(err));
    if (fd.close() != 0) return fail(error, "Cannot write", path, errnoText(errno));
    return true;
}

std::string temporaryNameBeside(const std::string& path) {
    // The process id separates running processes and the counter separates calls within one. The
    // file sits in the target's folder because rename() can't cross file systems.
    static std::atomic<unsigned> counter{0};
    // Short and fixed in shape, so a target name near the length limit still leaves room for it.
    const std::string name = fmt::format(".tibbet-{}-{}.tmp", static_cast<long>(::getpid()), counter++);
    return (fs::path(parentOf(path)) / name).string();
}

bool writeAtomic(const std::string& path, std::span<const std::uint8_t> bytes, std::string* error) {
    struct stat target {};
    const bool targetExists = ::stat(path.c_str(), &target) == 0;
    if (targetExists && S_ISDIR(target.st_mode)) return fail(error, "Cannot write", path, "it is a folder");

    const std::string temporary = temporaryNameBeside(path);
    // O_EXCL makes the open fail if the name is already taken, instead of writing into that file.
    Fd fd(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
    if (!fd.valid()) return fail(error, "Cannot create a temporary file for", path, errnoText(errno));

    // Takes the error by value, because the close and the unlink may overwrite errno before the
    // message is made.
    auto abandon = [&](int err) {
        if (fd.valid()) fd.close();
        ::unlink(temporary.c_str());
        return fail(error, "Cannot write", path, errnoText(err));
    };
    // A replaced file keeps its permissions (a settings file may be private).
    if (targetExists) ::fchmod(fd.get(), target.st_mode & 07777);
    if (const int err = writeAll(fd.get(), bytes)) return abandon(err);
    // The data must reach the disk before the rename. Otherwise a crash could leave the final name
    // pointing to a file with missing content.
    if (::fsync(fd.get()) != 0) return abandon(errno);
    if (fd.close() != 0) return abandon(errno);
    // Replaces the target in one step: whoever opens the path gets either the old file or the
    // complete new one.
    if (::rename(temporary.c_str(), path.c_str()) != 0) return abandon(errno);

    // The rename itself reaches the disk only with its folder; failing here loses nothing already there.
    Fd folder(::open(parentOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.valid()) ::fsync(folder.get());
    return true;
}

bool writeWhole(const std::string& path, std::span<const std::uint8_t> bytes, WriteMode mode,
                std::string* error) {
    if (path.empty()) return fail(error, "Cannot write", path, "empty path");
    if (!makeParents(path, error)) return false;
    return mode == WriteMode::Atomic ? writeAtomic(path, bytes, error) : writeInPlace(path, bytes, error);
}

// Gives one mutex for each normalised absolute path, so "a/./b" and "a/b" share theirs. Links are
// not resolved. Entries are never removed, so the returned reference stays valid after the map's
// own lock is released.
std::mutex& lockOfPath(const std::string& path) {
    static std::mutex mapLock;
    static std::unordered_map<std::string, std::unique_ptr<std::mutex>> locks;
    std::error_code ec;
    fs::path key = fs::absolute(path, ec);
    const std::string name = ec ? path : key.lexically_normal().string();
    std::lock_guard guard(mapLock);
    auto& slot = locks[name];
    if (!slot) slot = std::make_unique<std::mutex>();
    return *slot;
}

std::span<const std::uint8_t> asBytes(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

FileTime toFileTime(std::int64_t seconds, std::uint32_t nanoseconds) {
    const auto since = std::chrono::seconds(seconds) + std::chrono::nanoseconds(nanoseconds);
    return FileTime(std::chrono::duration_cast<FileTime::duration>(since));
}

std::optional<FileTime> fileTime(const std::string& path, bool birth, std::string* error) {
    struct statx sx {};
    const unsigned mask = birth ? (STATX_BTIME | STATX_MTIME) : STATX_MTIME;
    if (::statx(AT_FDCWD, path.c_str(), AT_STATX_SYNC_AS_STAT, mask, &sx) == 0) {
        // Not every file system records a birth time. The returned mask tells whether it was
        // filled in; if not, the modification time stands in.
        if (birth && (sx.stx_mask & STATX_BTIME))
            return toFileTime(sx.stx_btime.tv_sec, sx.stx_btime.tv_nsec);
        return toFileTime(sx.stx_mtime.tv_sec, sx.stx_mtime.tv_nsec);
    }
    // ENOSYS means the kernel has no statx, so plain stat() is tried. That gives no birth time, so
    // the modification time serves both requests.
    if (errno != ENOSYS) {
        fail(error, "Cannot read the times of", path, errnoText(errno));
        return std::nullopt;
    }
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        fail(error, "Cannot read the times of", path, errnoText(errno));
        return std::nullopt;
    }
    return toFileTime(st.st_mtim.tv_sec, static_cast<std::uint32_t>(st.st_mtim.tv_nsec));
}

} // namespace

const std::string& Files::dataPath() {
    return App::persistentDataPath();
}

std::optional<std::string> Files::dataFile(std::string_view relative, std::string* error) {
    auto joined = safeJoin(dataPath(), relative);
    if (!joined)
        fail(error, "Refused the data file", std::string(relative), "it leads out of the data folder");
    return joined;
}

bool Files::exists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

bool Files::fileExists(const std::string& path) {
    struct stat st {};
    // Anything that exists and isn't a folder counts, devices and pipes included. Links are
    // followed, so a broken link counts as missing.
    return ::stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool Files::folderExists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::optional<std::string> Files::readText(const std::string& path, std::string* error) {
    std::string text;
    if (!readWhole(path, text, error)) return std::nullopt;
    return text;
}

std::optional<Bytes> Files::readBytes(const std::string& path, std::string* error) {
    Bytes bytes;
    if (!readWhole(path, bytes, error)) return std::nullopt;
    return bytes;
}

bool Files::writeText(const std::string& path, std::string_view text, WriteMode mode, std::string* error) {
    return writeWhole(path, asBytes(text), mode, error);
}

bool Files::writeBytes(const std::string& path, std::span<const std::uint8_t> bytes, WriteMode mode,
                       std::string* error) {
    return writeWhole(path, bytes, mode, error);
}

bool Files::appendText(const std::string& path, std::string_view text, bool create, std::string* error) {
    return appendBytes(path, asBytes(text), create, error);
}

bool Files::appendBytes(const std::string& path, std::span<const std::uint8_t> bytes, bool create,
                        std::string* error) {
    if (path.empty()) return fail(error, "Cannot append to", path, "empty path");
    // Held until the return, so an append that needs several write() calls isn't mixed with
    // another thread's append to the same path. It doesn't hold off other processes or the
    // whole-file writes.
    std::lock_guard guard(lockOfPath(path));
    if (create && !makeParents(path, error)) return false;
    // O_APPEND puts each write at the current end of the file. Without create, a missing file is
    // an error.
    const int flags = O_WRONLY | O_APPEND | O_CLOEXEC | (create ? O_CREAT : 0);
    Fd fd(::open(path.c_str(), flags, 0644));
    if (!fd.valid()) return fail(error, "Cannot append to", path, errnoText(errno));
    if (const int err = writeAll(fd.get(), bytes))
        return fail(error, "Cannot append to", path, errnoText(err));
    if (fd.close() != 0) return fail(error, "Cannot append to", path, errnoText(errno));
    return true;
}

bool Files::createFolders(const std::string& path, std::string* error) {
    if (path.empty()) return fail(error, "Cannot create the folder", path, "empty path");
    std::error_code ec;
    fs::create_directories(path, ec);
    // A folder that already existed is a success as well.
    if (fs::is_directory(path)) return true;
    return fail(error, "Cannot create the folder", path,
                ec ? ec.message() : "a file of that name is in the way");
}

bool Files::removeFile(const std::string& path, std::string* error) {
    struct stat st {};
    // lstat() looks at a link itself, so a link to a folder is deleted as a link and not refused
    // as a folder.
    if (::lstat(path.c_str(), &st) != 0) return fail(error, "Cannot delete", path, errnoText(errno));
    if (S_ISDIR(st.st_mode)) return fail(error, "Cannot delete", path, "it is a folder");
    if (::unlink(path.c_str()) != 0) return fail(error, "Cannot delete", path, errnoText(errno));
    return true;
}

bool Files::removeFolder(const std::string& path, std::string* error) {
    // rmdir() removes only an empty folder; one with content is reported as an error.
    if (::rmdir(path.c_str()) != 0) return fail(error, "Cannot delete the folder", path, errnoText(errno));
    return true;
}

std::optional<std::vector<FileEntry>> Files::list(const std::string& folder, std::string* error) {
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    if (ec) {
        fail(error, "Cannot list", folder, ec.message());
        return std::nullopt;
    }
    std::vector<FileEntry> entries;
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        if (ec) break;
        // Kept apart from ec, so an entry whose type can't be read is listed as not a folder and
        // doesn't end the listing.
        std::error_code typeError;
        entries.push_back({it->path().filename().string(), it->path().string(), it->is_directory(typeError)});
    }
    // A failed increment may also turn the iterator into the end and finish the loop, so the error
    // is checked here. A partial list is not returned.
    if (ec) {
        fail(error, "Cannot list", folder, ec.message());
        return std::nullopt;
    }
    // The system gives entries in no fixed order; sorting by name makes the result repeatable.
    std::sort(entries.begin(), entries.end(),
              [](const FileEntry& a, const FileEntry& b) { return a.name < b.name; });
    return entries;
}

std::optional<FileTime> Files::creationTime(const std::string& path, std::string* error) {
    return fileTime(path, true, error);
}

std::optional<FileTime> Files::modificationTime(const std::string& path, std::string* error) {
    return fileTime(path, false, error);
}

} // namespace engine
