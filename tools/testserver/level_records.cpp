/*
 * Stores named level records as one JSON file each, with tiles and segments in separate folders.
 * The file name is derived from the record name through safeName, while the exact name is kept
 * inside the file beside its data. Each public operation holds the one mutex for its file work,
 * and the private path helpers rely on their callers for that. Listing scans the folder every time
 * but reuses cached contents for files whose time and size have not changed.
 */
#include "tools/testserver/level_records.h"

#include "engine/core/log.h"
#include "engine/data/safe_name.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace testserver {

namespace {

// Writes beside the target and then renames over it, so a failed write leaves an existing record
// whole. A leftover .tmp file is not listed, because list accepts only the .json extension.
bool writeRecord(const std::string& path, const std::string& name, const std::string& data) {
    const std::string tmp = path + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out << nlohmann::json{{"n", name}, {"d", data}}.dump();
        // Flushing here brings a write error to light before the rename replaces the old record;
        // the enclosing block then closes the file first.
        if (!out.flush()) return false;
    }
    std::error_code ec;
    fs::rename(tmp, path, ec);
    return !ec;
}

bool readRecord(const fs::path& path, std::string& name, std::string& data) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    // With exceptions off, bad JSON yields a discarded value that is not an object, so missing,
    // empty and broken files all fail the check below. The outputs are set only after both fields
    // have passed.
    const nlohmann::json j = nlohmann::json::parse(ss.str(), nullptr, false);
    if (!j.is_object() || !j.contains("n") || !j.contains("d") || !j["n"].is_string() || !j["d"].is_string())
        return false;
    name = j["n"].get<std::string>();
    data = j["d"].get<std::string>();
    return true;
}

} // namespace

const char* levelResultName(LevelResult result) {
    switch (result) {
    case LevelResult::Success:
        return "success";
    case LevelResult::BadInput:
        return "bad_input";
    case LevelResult::NameInUse:
        return "name_in_use";
    case LevelResult::NotFound:
        return "not_found";
    case LevelResult::Failed:
        return "failed";
    }
    return "failed";
}

LevelRecords::LevelRecords(std::string folder) : m_folder(std::move(folder)) {
    std::error_code ec;
    // Errors are not reported here: if a folder cannot be made, later writes into it return
    // Failed.
    fs::create_directories(kindFolder(true), ec);
    fs::create_directories(kindFolder(false), ec);
}

std::string LevelRecords::kindFolder(bool tile) const {
    return (fs::path(m_folder) / (tile ? "tiles" : "segments")).string();
}

// Returns an empty string when the joined path is refused, which the callers turn into BadInput.
std::string LevelRecords::fileFor(bool tile, const std::string& name) const {
    auto path = engine::safeJoin(kindFolder(tile), engine::safeName(name) + ".json");
    if (!path) {
        engine::Log::warningf("testserver: refused record name '{}'", name);
        return {};
    }
    return *path;
}

LevelResult LevelRecords::add(bool tile, const std::string& name, const std::string& data) {
    if (name.empty()) return LevelResult::BadInput;
    std::lock_guard lock(m_mutex);
    const std::string path = fileFor(tile, name);
    if (path.empty()) return LevelResult::BadInput;
    // An existing record under the same file name is replaced; only rename reports NameInUse.
    return writeRecord(path, name, data) ? LevelResult::Success : LevelResult::Failed;
}

LevelResult LevelRecords::remove(bool tile, const std::string& name) {
    if (name.empty()) return LevelResult::BadInput;
    std::lock_guard lock(m_mutex);
    const std::string path = fileFor(tile, name);
    if (path.empty()) return LevelResult::BadInput;
    std::error_code ec;
    if (!fs::exists(path, ec)) return LevelResult::NotFound;
    return fs::remove(path, ec) ? LevelResult::Success : LevelResult::Failed;
}

// The name is also stored inside the file, so the record is read and rewritten rather than moved.
// The new file is written before the old one is removed, so a failure on the way leaves the
// original in place. Renaming a record to its own name gives NameInUse, as the target exists.
LevelResult LevelRecords::rename(bool tile, const std::string& from, const std::string& to) {
    if (from.empty() || to.empty()) return LevelResult::BadInput;
    std::lock_guard lock(m_mutex);
    const std::string src = fileFor(tile, from);
    const std::string dst = fileFor(tile, to);
    if (src.empty() || dst.empty()) return LevelResult::BadInput;
    std::error_code ec;
    if (!fs::exists(src, ec)) return LevelResult::NotFound;
    if (fs::exists(dst, ec)) return LevelResult::NameInUse;
    std::string name, data;
    if (!readRecord(src, name, data)) return LevelResult::Failed;
    if (!writeRecord(dst, to, data)) return LevelResult::Failed;
    fs::remove(src, ec);
    return LevelResult::Success;
}

// Returns name and data pairs. The entries still present are gathered in a new map that replaces
// the cache at the end.
std::vector<std::pair<std::string, std::string>> LevelRecords::list(bool tile) const {
    std::lock_guard lock(m_mutex);
    std::vector<std::pair<std::string, std::string>> out;
    std::map<std::string, Cached>& cache = m_cache[tile ? 1 : 0];
    std::map<std::string, Cached> seen;
    std::error_code ec;
    for (const fs::directory_entry& e : fs::directory_iterator(kindFolder(tile), ec)) {
        if (!e.is_regular_file() || e.path().extension() != ".json") continue;
        std::error_code statEc;
        const fs::file_time_type time = e.last_write_time(statEc);
        // If the time or size cannot be read, the cache is neither consulted nor filled, and the
        // file is simply read.
        const std::uintmax_t size = statEc ? 0 : e.file_size(statEc);
        const std::string file = e.path().filename().string();
        auto hit = cache.find(file);
        if (!statEc && hit != cache.end() && hit->second.time == time && hit->second.size == size) {
            out.emplace_back(hit->second.name, hit->second.data);
            // The copies for the result must be made before this move empties the old cache entry.
            seen.emplace(file, std::move(hit->second));
            continue;
        }
        // Time and size were taken before the read, so a file changed in between is stored under
        // its old stamp and read again by the next call.
        Cached record{time, size, {}, {}};
        if (readRecord(e.path(), record.name, record.data)) {
            out.emplace_back(record.name, record.data);
            if (!statEc) seen.emplace(file, std::move(record));
        } else {
            engine::Log::warningf("testserver: skipped unreadable record file {}", e.path().string());
        }
    }
    cache = std::move(seen); // files gone from the folder leave the cache too
    // Directory order is unspecified; sorting by name, then data, gives callers a stable list.
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace testserver
