/*
 * Moves whole files between memory and disk and tells the caller how it went through return
 * values. The text overloads of the write and append calls pass through Encode and hand the result
 * to the byte overload, which prepares the target and ends in writeBytes; replacing and appending
 * differ there only by the open mode. Existence, age and deletion checks use the std::error_code
 * forms, so a failure there is a value to test and not an exception. The only state kept between
 * calls is the table of mutexes used by appends.
 */
#include "foundation/io_utilities.h"

#include "foundation/editor_debug.h"

#include "engine/core/clock.h"

#include <fmt/format.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>

namespace fs = std::filesystem;

namespace {

// The table holds each mutex through a pointer and drops none, so the returned reference stays
// valid as more paths are added. The key is the text of the path, so callers that are to share a
// lock must pass the same spelling.
std::mutex& lockFor(const std::string& path) {
    static std::map<std::string, std::unique_ptr<std::mutex>> writesOpen;
    auto& slot = writesOpen[path];
    if (!slot) slot = std::make_unique<std::mutex>();
    return *slot;
}

// A file whose last write time cannot be read counts as not old, so deletion by age keeps it. The
// comparison is strict: with a span of 60 seconds, a file written 61 seconds ago is older and one
// written exactly 60 seconds ago is not.
bool olderThan(const fs::path& p, IOUtilities::TimeSpan span) {
    std::error_code ec;
    auto written = fs::last_write_time(p, ec);
    if (ec) return false;
    return written + span < fs::file_time_type::clock::now();
}

bool writeBytes(const fs::path& p, const char* data, size_t size, std::ios::openmode mode) {
    std::ofstream out(p, std::ios::binary | mode);
    if (!out) {
        EditorDebug::LogError("FAILED - cannot open for writing: " + p.string());
        return false;
    }
    out.write(data, static_cast<std::streamsize>(size));
    // Closing flushes the buffered bytes, so the stream is tested afterwards; an earlier test
    // would miss a disk that fills up during the flush.
    out.close();
    if (!out) {
        EditorDebug::LogError("FAILED - write error: " + p.string());
        return false;
    }
    return true;
}

bool ensureParent(const fs::path& p) {
    std::error_code ec;
    // A bare file name has no parent and passes with nothing to create. The error code decides,
    // because create_directories also returns false when the directory is already there.
    if (p.has_parent_path()) fs::create_directories(p.parent_path(), ec);
    if (ec) {
        EditorDebug::LogError("FAILED - cannot create directory " + p.parent_path().string() + ": " +
                              ec.message());
        return false;
    }
    return true;
}

} // namespace

std::string IOUtilities::Encode(std::string_view text, TextEncoding encoding) {
    if (encoding == TextEncoding::UTF8) return std::string(text);
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        // The euro sign is the bytes E2 82 AC: E2 is no continuation byte and gives one "?", while
        // 82 and AC match the 10xxxxxx pattern and add nothing.
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if ((c & 0xC0) != 0x80) {
            out += '?'; // the lead byte of one character; its continuation bytes are skipped
        }
    }
    return out;
}

bool IOUtilities::DoesFileExist(const std::string& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

bool IOUtilities::DoesDirectoryExist(const std::string& path) {
    std::error_code ec;
    return fs::is_directory(path, ec);
}

bool IOUtilities::GetDataAtPath(const std::string& path, std::vector<uint8_t>& bytes) {
    bytes.clear();
    std::ifstream in(path, std::ios::binary);
    // On some platforms a stream can be opened on a directory, so an open stream alone does not
    // prove that there is a file to read.
    if (!DoesFileExist(path) || !in) {
        EditorDebug::LogWarning("FAILED - GetDataFromPath: " + path);
        return false;
    }
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

// Works like the byte overload, but a failure is logged as an error instead of a warning. The text
// is cleared first, so after a failure it is empty and holds no earlier content.
bool IOUtilities::GetDataAtPath(const std::string& path, std::string& text) {
    text.clear();
    std::ifstream in(path, std::ios::binary);
    if (!DoesFileExist(path) || !in) {
        EditorDebug::LogError("FAILED - GetDataFromPath: " + path);
        return false;
    }
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

std::optional<engine::Image> IOUtilities::GetTextureAtPath(const std::string& path) {
    std::vector<uint8_t> bytes;
    if (!GetDataAtPath(path, bytes)) return std::nullopt;
    auto image = engine::decodeImage(bytes);
    if (!image) EditorDebug::LogWarning("FAILED - GetTextureFromPath: " + path);
    return image;
}

// Extensions are compared exactly, with their dot and letter case: ".png" matches "a.png" but not
// "a.PNG". The directory's own order, which the standard leaves unspecified, decides which match
// is first; the order of the extensions gives no priority. Subdirectories are not searched.
bool IOUtilities::GetFirstFileWithExtensions(const std::string& path, std::string& correct,
                                             const std::vector<std::string>& extensions) {
    correct.clear();
    std::error_code ec;
    fs::directory_iterator it(path, ec), end;
    if (ec) return false;
    for (; it != end; it.increment(ec)) {
        if (ec) break;
        if (!it->is_regular_file(ec)) continue;
        std::string ext = it->path().extension().string();
        for (const auto& e : extensions) {
            if (ext == e) {
                correct = it->path().string();
                return true;
            }
        }
        EditorDebug::Log("File extension: {0}", ext);
    }
    return false;
}

// The steps up are resolved on the text alone, without following symbolic links: "/a/b/c" with 2
// becomes "/a/b/c/../.." and then "/a/". Steps beyond the root stay at the root, and a count of
// zero or less gives the normalised absolute path.
std::string IOUtilities::GoBackAFolder(const std::string& path, int times) {
    fs::path p = fs::absolute(path);
    for (int i = 0; i < times; ++i)
        p /= "..";
    return p.lexically_normal().string();
}

bool IOUtilities::CreateDataAtPath(const std::string& path, std::string_view text, bool overwrite) {
    return CreateDataAtPath(path, text, TextEncoding::UTF8, overwrite);
}

bool IOUtilities::CreateDataAtPath(const std::string& path, std::string_view text, TextEncoding encoding,
                                   bool overwrite) {
    std::string encoded = Encode(text, encoding);
    return CreateDataAtPath(path, std::vector<uint8_t>(encoded.begin(), encoded.end()), overwrite);
}

bool IOUtilities::CreateDataAtPath(const std::string& path, const std::vector<uint8_t>& bytes,
                                   bool overwrite) {
    if (!DoesFileExist(path) && !ensureParent(path)) return false;
    // The copy name is built in a local string, so the caller is not told when the data went to
    // another file than the one asked for.
    std::string target = path;
    if (!overwrite && !GenerateOverwritePath(target)) {
        EditorDebug::LogError("FAILED - CreateDataAtPath\nfailed to create an overwrite path");
        return false;
    }
    return writeBytes(target, reinterpret_cast<const char*>(bytes.data()), bytes.size(), std::ios::trunc);
}

bool IOUtilities::GenerateOverwritePath(std::string& path) {
    std::error_code ec;
    if (!fs::exists(path, ec)) return true;
    fs::path p(path);
    fs::path dir = p.parent_path();
    std::string stem = p.stem().string();
    std::string ext = p.extension().string();
    // When "save.json" is taken, the first candidate is "save - Copy (0).json", then "save - Copy
    // (1).json". A directory with the candidate's name also counts as taken. The path is changed
    // only once a free name is found.
    for (int n = 0; n < INT_MAX; ++n) {
        fs::path candidate = dir / fmt::format("{} - Copy ({}){}", stem, n, ext);
        if (!fs::exists(candidate, ec)) {
            path = candidate.string();
            return true;
        }
    }
    EditorDebug::LogError("Overflow error on files copied");
    return false;
}

bool IOUtilities::DeleteDataAtPath(const std::string& path) {
    std::error_code ec;
    // fs::remove would also delete an empty directory, so this check limits the call to regular
    // files.
    if (!DoesFileExist(path)) {
        EditorDebug::LogError("FAILED - DeleteDataAtPath: " + path);
        return false;
    }
    if (!fs::remove(path, ec)) {
        EditorDebug::LogError("FAILED - DeleteDataAtPath: " + path + ": " + ec.message());
        return false;
    }
    return true;
}

bool IOUtilities::DeleteDirectoryAtPath(const std::string& dir) {
    std::error_code ec;
    if (!DoesDirectoryExist(dir)) {
        EditorDebug::LogError("FAILED - DeleteDataAtPath: " + dir);
        return false;
    }
    if (!fs::remove(dir, ec)) { // only an empty directory goes
        EditorDebug::LogError("FAILED - DeleteDataAtPath: " + dir + ": " + ec.message());
        return false;
    }
    return true;
}

// True means that the file was removed by this call. A missing file, one that is too recent and a
// failed removal all give false, without a log entry.
bool IOUtilities::DeleteDataOlderThanTimeSpan(const std::string& path, TimeSpan timespan) {
    if (!DoesFileExist(path) || !olderThan(path, timespan)) return false;
    std::error_code ec;
    return fs::remove(path, ec);
}

void IOUtilities::DeleteDirectoryDataOlderThanTimeSpan(const std::string& dir, TimeSpan timespan,
                                                       bool deleteDirectories) {
    if (!DoesDirectoryExist(dir)) return;
    std::error_code ec;
    // Entries are gathered first and removed afterwards, because it is unspecified whether a
    // directory iterator notices entries removed during the walk.
    std::vector<fs::path> doomed;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        bool isFile = it->is_regular_file(ec);
        bool isDir = it->is_directory(ec);
        if ((isFile || (deleteDirectories && isDir)) && olderThan(it->path(), timespan))
            doomed.push_back(it->path());
    }
    for (const auto& p : doomed) {
        std::error_code rec;
        // An entry that has vanished in the meantime sets no error and is passed over. A directory
        // that still has content does set one, so it is logged and stays.
        if (!fs::remove(p, rec) && rec) EditorDebug::LogError("FAILED - DeleteDataAtPath: " + p.string());
    }
}

bool IOUtilities::AppendToLog(FileLogger::FileLoggerClassification classification, const std::string& path,
                              std::string_view data, bool create) {
    static const char* NAMES[] = {"LOG", "WARNING", "ERROR"};
    int c = static_cast<int>(classification);
    // The value indexes the names directly, so 1 gives "WARNING"; a value outside 0 to 2 falls
    // back to "LOG".
    const char* name = c >= 0 && c <= 2 ? NAMES[c] : "LOG";
    engine::DateTime t = engine::Clock::now();
    int64_t off = engine::Clock::utcOffsetSeconds();
    char sign = off < 0 ? '-' : '+';
    // The sign is split off before dividing, as hours and minutes would otherwise both come out
    // negative. An offset of -12600 seconds gives a = 12600, 3 hours and 1800 / 60 = 30 minutes,
    // printed as "-03:30".
    int64_t a = off < 0 ? -off : off;
    std::string line =
        fmt::format("({}) {:04}-{:02}-{:02} {:02}:{:02}:{:02} {}{:02}:{:02} - {}\n", name, t.year, t.month,
                    t.day, t.hour, t.minute, t.second, sign, a / 3600, (a % 3600) / 60, data);
    return AppendToFileAtPath(path, line, TextEncoding::ASCII, create);
}

bool IOUtilities::AppendToFileAtPath(const std::string& path, std::string_view text, bool create) {
    return AppendToFileAtPath(path, text, TextEncoding::UTF8, create);
}

bool IOUtilities::AppendToFileAtPath(const std::string& path, std::string_view text, TextEncoding encoding,
                                     bool create) {
    std::string encoded = Encode(text, encoding);
    return AppendToFileAtPath(path, std::vector<uint8_t>(encoded.begin(), encoded.end()), create);
}

// With create false, a missing file is an error and nothing is written. With create true, the
// parent directories and an empty file are made before the bytes are appended.
bool IOUtilities::AppendToFileAtPath(const std::string& path, const std::vector<uint8_t>& bytes,
                                     bool create) {
    if (!DoesFileExist(path)) {
        if (!create) {
            EditorDebug::LogError("FAILED - AppendToFileAtPath: " + path);
            return false;
        }
        if (!ensureParent(path) || !writeBytes(path, nullptr, 0, std::ios::trunc)) return false;
    }
    // Held until the return, so opening, writing and closing for one append finish before the next
    // holder of this mutex starts.
    std::lock_guard<std::mutex> hold(lockFor(path));
    return writeBytes(path, reinterpret_cast<const char*>(bytes.data()), bytes.size(), std::ios::app);
}
