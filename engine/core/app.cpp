/*
 * Keeps the application's process-wide state in one static record and works out the folders the
 * game reads from and writes to. Each path is found on first use and then kept, so a setter must
 * run before the code that uses the path; setting an empty path brings the default back.
 * openDataFolder first asks for the data path, which creates the folder, then has lockFolder lock
 * it and keeps the descriptor. No mutex guards this state.
 */
#include "engine/core/app.h"

#include <fmt/format.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#ifndef TIBBET_VERSION
#define TIBBET_VERSION "0.1.0"
#endif

namespace engine {
namespace {

struct AppState {
    std::string dataPath;
    // Kept apart from the path, so that a folder given through the setter is also created on its
    // next use.
    bool dataPathMade = false;
    std::string resourcesPath;
    bool quitRequested = false;
    bool quitting = false;
    int width = 640;
    int height = 1136;
    bool headless = true;
};

// Built on the first call, so it is ready even for code that runs during static initialization.
AppState& st() {
    static AppState s;
    return s;
}

std::string userDatabaseHome() {
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf gives -1 when the system names no size; 16384 bytes are used then.
    std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found || !found->pw_dir)
        return {};
    // Copied into a string here, because pw_dir points into the local buffer.
    return found->pw_dir;
}

// A folder made for the game is the player's alone; a folder that exists already keeps its mode.
void createOwnerOnly(const std::filesystem::path& dir) {
    std::error_code ec;
    std::filesystem::path missing;
    // Climbs until a folder exists, leaving the topmost absent one in missing. If only /home/u
    // exists, /home/u/.local/share/tibbet-run gives /home/u/.local.
    for (auto p = dir; !p.empty() && !std::filesystem::exists(p, ec); p = p.parent_path()) {
        missing = p;
        // The root is its own parent, so the climb has to end there.
        if (p == p.parent_path()) break;
    }
    std::filesystem::create_directories(dir, ec);
    if (missing.empty()) return;
    // Walks the same way up again, so each folder just made gets the mode, not only the last one.
    for (auto p = dir;; p = p.parent_path()) {
        ::chmod(p.c_str(), S_IRWXU);
        if (p == missing || p == p.parent_path()) break;
    }
}

// Read-only mounts, and folders where this user may write neither the folder nor anything in it (file
// modes do not stop root).
bool takesNoWrites(const std::string& dir) {
    struct statvfs fs {};
    if (::statvfs(dir.c_str(), &fs) == 0 && (fs.f_flag & ST_RDONLY)) return true;
    // Only a refused permission counts; another error, such as an absent folder, proves nothing
    // about writing.
    if (::access(dir.c_str(), W_OK) == 0 || errno != EACCES) return false;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec))
        if (::access(entry.path().c_str(), W_OK) == 0) return false;
    // A listing that failed cannot show that nothing inside is writable, so the answer is then no.
    return !ec;
}

// The lock's descriptor stays open (and the lock held) until the process ends.
int s_lockFd = -1;
std::string s_lockedFolder;

} // namespace

int lockFolder(const std::string& dir, std::string& error) {
    std::string path = (std::filesystem::path(dir) / LOCK_FILE_NAME).string();
    // O_CLOEXEC keeps a program started by the game from inheriting the descriptor and holding the
    // lock after the game ends.
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, S_IRUSR | S_IWUSR);
    // A folder that takes no write (a read-only mount): a lock file already there is still locked, which
    // needs no write, so a game playing from it is seen; without one there is nothing a second game
    // could damage.
    if (fd < 0 && (errno == EROFS || errno == EACCES)) {
        // The second open overwrites errno, and the first error is the one worth reporting.
        const int writeError = errno;
        fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0 && errno == ENOENT && takesNoWrites(dir)) return LOCK_NOT_NEEDED;
        if (fd < 0) errno = writeError;
    }
    if (fd < 0) {
        error = fmt::format("cannot open {}: {}", path, std::strerror(errno));
        return -1;
    }
    // LOCK_NB makes a held lock fail at once instead of waiting for the other holder.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved because close may change errno.
        int e = errno;
        ::close(fd);
        error = e == EWOULDBLOCK ? "in use" : fmt::format("cannot lock {}: {}", path, std::strerror(e));
        return e == EWOULDBLOCK ? -2 : -1;
    }
    return fd;
}

namespace {

std::string defaultResourcesPath() {
    const char* env = std::getenv("TIBBET_RESOURCES");
    if (env && *env) return env;
    std::error_code ec;
    // The link names the running executable, so the search does not depend on the working
    // directory.
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        auto beside = exe.parent_path() / "resources";
        if (std::filesystem::exists(beside, ec)) return beside.string();
        // An installed game: bin/tibbet-run with its resources in share/tibbet-run.
        auto installed = exe.parent_path().parent_path() / "share" / "tibbet-run";
        // For /usr/bin/tibbet-run this is /usr/share/tibbet-run.
        if (std::filesystem::exists(installed, ec)) return installed.string();
    }
    // The last resort is relative to the working directory.
    return "resources";
}

std::string defaultDataPath() {
    return App::defaultDataFolder(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"),
                                  userDatabaseHome().c_str())
        .value_or(std::string());
}

} // namespace

std::optional<std::string> App::defaultDataFolder(const char* xdgDataHome, const char* home,
                                                  const char* userDatabaseHome) {
    namespace fs = std::filesystem;
    // A relative XDG_DATA_HOME is invalid and ignored.
    if (xdgDataHome && *xdgDataHome && fs::path(xdgDataHome).is_absolute())
        return (fs::path(xdgDataHome) / "tibbet-run").string();
    // $HOME comes before the user database, and an empty string counts as absent, just as null
    // does.
    for (const char* h : {home, userDatabaseHome})
        if (h && *h) return (fs::path(h) / ".local/share/tibbet-run").string();
    return std::nullopt;
}

App::DataFolderResult App::openDataFolder() {
    const std::string& dir = persistentDataPath();
    if (dir.empty())
        return {DataFolderStatus::NoHome,
                "No home folder for this user (no $HOME and none in the user database): give the data "
                "folder with --data-dir DIR"};
    std::error_code ec;
    // createOwnerOnly drops its errors, so a folder that could not be made shows up here.
    if (!std::filesystem::is_directory(dir, ec))
        return {DataFolderStatus::Failed, fmt::format("The data folder {} could not be created", dir)};
    // A flock belongs to one open of the file, so locking the same folder again would report this
    // very process as the other user.
    if (s_lockFd >= 0 && s_lockedFolder == dir) return {};
    std::string error;
    int fd = lockFolder(dir, error);
    if (fd == -2)
        return {DataFolderStatus::InUse,
                fmt::format("The data folder {} is in use by another Tibbet Run; close it first, or give "
                            "another folder with --data-dir",
                            dir)};
    // The save store says so, once.
    if (fd == LOCK_NOT_NEEDED) return {DataFolderStatus::ReadOnly, {}};
    if (fd < 0) return {DataFolderStatus::Failed, "The data folder cannot be locked: " + error};
    // The old lock goes only after the new one is held; a failed change of folder leaves the old
    // folder locked.
    if (s_lockFd >= 0) ::close(s_lockFd);
    s_lockFd = fd;
    s_lockedFolder = dir;
    return {};
}

const std::string& App::productName() {
    static const std::string name = "Tibbet Run";
    return name;
}

const std::string& App::version() {
    static const std::string v = TIBBET_VERSION;
    return v;
}

const std::string& App::persistentDataPath() {
    AppState& s = st();
    if (s.dataPath.empty()) s.dataPath = defaultDataPath();
    // Creation is tried once per path, even if it fails. An empty path, meaning no home folder,
    // creates nothing and is looked up again on the next call.
    if (!s.dataPathMade && !s.dataPath.empty()) {
        createOwnerOnly(s.dataPath);
        s.dataPathMade = true;
    }
    return s.dataPath;
}

void App::setPersistentDataPath(const std::string& path) {
    st().dataPath = path;
    st().dataPathMade = false;
}

const std::string& App::resourcesPath() {
    AppState& s = st();
    if (s.resourcesPath.empty()) s.resourcesPath = defaultResourcesPath();
    return s.resourcesPath;
}

void App::setResourcesPath(const std::string& path) {
    st().resourcesPath = path;
}

void App::quit() {
    st().quitRequested = true;
}
bool App::quitRequested() {
    return st().quitRequested;
}
bool App::isQuitting() {
    return st().quitting;
}
void App::setQuitting(bool quitting) {
    st().quitting = quitting;
}

void App::resetForTests() {
    // Clears only the two quit flags; paths, screen size, headless mode and the folder lock stay.
    AppState& s = st();
    s.quitRequested = false;
    s.quitting = false;
}

int App::screenWidth() {
    return st().width;
}
int App::screenHeight() {
    return st().height;
}
void App::setScreenSize(int width, int height) {
    st().width = width;
    st().height = height;
}
float App::screenDpi() {
    return 326.0f;
}

std::string App::deviceModel() {
    std::ifstream f("/sys/devices/virtual/dmi/id/product_name");
    std::string model;
    // An unreadable file or an empty first line falls through to the general name.
    if (f && std::getline(f, model) && !model.empty()) return model;
    return "Linux desktop";
}

std::string App::operatingSystem() {
    std::ifstream f("/etc/os-release");
    std::string line;
    while (std::getline(f, line)) {
        if (line.rfind("PRETTY_NAME=", 0) == 0) {
            // 12 is the length of PRETTY_NAME=. The quotes go only as a pair, so "Some Linux" in
            // quotes becomes Some Linux.
            std::string v = line.substr(12);
            if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
            return v;
        }
    }
    return "Linux";
}

bool App::isHeadless() {
    return st().headless;
}
void App::setHeadless(bool headless) {
    st().headless = headless;
}

} // namespace engine
