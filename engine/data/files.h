// The file system as the game uses it: the persistent data folder, reading and writing whole files (text
// or bytes), appends, atomic replacement, folders, listing and file times.
//
// Nothing here throws. Every operation reports failure by its result (false or none); the reason goes to
// *error when the caller passes one, and is logged as a warning with the path otherwise.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

using Bytes = std::vector<std::uint8_t>;
using FileTime = std::chrono::system_clock::time_point;

enum class WriteMode {
    // Written to a temporary file in the same folder, synced, then renamed over the target: a reader (or
    // the next start after a crash) sees the old content or the new, never a part.
    Atomic,
    // Truncated and written in place; for files that are only ever rewritten whole by this process and
    // where a torn file does no harm.
    InPlace,
};

struct FileEntry {
    std::string name; // without folder
    std::string path; // folder joined with name
    bool isFolder = false;
};

class Files {
public:
    // App::persistentDataPath().
    static const std::string& dataPath();
    // A path below the data folder; none (and logged) when relative would lead out of it.
    static std::optional<std::string> dataFile(std::string_view relative, std::string* error = nullptr);

    static bool exists(const std::string& path); // file or folder
    static bool fileExists(const std::string& path);
    static bool folderExists(const std::string& path);

    static std::optional<std::string> readText(const std::string& path, std::string* error = nullptr);
    static std::optional<Bytes> readBytes(const std::string& path, std::string* error = nullptr);

    // Replace the whole file; missing parent folders are created.
    static bool writeText(const std::string& path, std::string_view text, WriteMode mode = WriteMode::Atomic,
                          std::string* error = nullptr);
    static bool writeBytes(const std::string& path, std::span<const std::uint8_t> bytes,
                           WriteMode mode = WriteMode::Atomic, std::string* error = nullptr);

    // Adds to the end of the file. A missing file is created (parent folders too) when create is true, else
    // it is an error. Appends to one path are serialised by a lock of that path, so lines from several
    // threads never interleave.
    static bool appendText(const std::string& path, std::string_view text, bool create = true,
                           std::string* error = nullptr);
    static bool appendBytes(const std::string& path, std::span<const std::uint8_t> bytes, bool create = true,
                            std::string* error = nullptr);

    // With all missing parents; true when the folder exists afterwards.
    static bool createFolders(const std::string& path, std::string* error = nullptr);
    // A file (not a folder); a missing file is an error.
    static bool removeFile(const std::string& path, std::string* error = nullptr);
    // An empty folder; a missing or non-empty folder is an error.
    static bool removeFolder(const std::string& path, std::string* error = nullptr);

    // The entries directly in a folder, sorted by name (so every run sees the same order).
    static std::optional<std::vector<FileEntry>> list(const std::string& folder,
                                                      std::string* error = nullptr);

    // Birth time where the file system records it, else the last modification time.
    static std::optional<FileTime> creationTime(const std::string& path, std::string* error = nullptr);
    static std::optional<FileTime> modificationTime(const std::string& path, std::string* error = nullptr);
};

} // namespace engine
