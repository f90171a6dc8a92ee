/*
 * Keeps each record as a JSON file and answers add, remove, rename and list from the folder. These
 * four take the mutex before they touch the disk; the private helpers do not lock, so they can be
 * called while it is held. The writing calls leave the cache alone: list notices their work, like
 * that of another program, by comparing file times and sizes.
 */
#include "editor/level_store/level_records.h"

#include "engine/core/log.h"
#include "engine/data/files.h"
#include "engine/data/safe_name.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>

namespace fs = std::filesystem;

namespace levelstore {

namespace {

bool writeRecord(const std::string& path, const std::string& name, const std::string& data) {
    // The real name is stored inside because the file name is only its safe form. Bytes that are
    // not valid UTF-8 are replaced, since dump would otherwise throw.
    const std::string text = nlohmann::json{{"n", name}, {"d", data}}.dump(
        -1, ' ', false, nlohmann::json::error_handler_t::replace);
    return engine::Files::writeText(path, text, engine::WriteMode::Atomic);
}

bool readRecord(const std::string& path, std::string& name, std::string& data) {
    std::string error;
    const auto text = engine::Files::readText(path, &error);
    if (!text) return false;
    // With exceptions off, bad JSON gives a discarded value, which fails the is_object test. The
    // outputs are assigned only after every check has passed, so a failed read leaves them
    // untouched.
    const nlohmann::json j = nlohmann::json::parse(*text, nullptr, false);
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
    engine::Files::createFolders(kindFolder(true));
    engine::Files::createFolders(kindFolder(false));
}

std::string LevelRecords::kindFolder(bool tile) const {
    return (fs::path(m_folder) / (tile ? "tiles" : "segments")).string();
}

std::string LevelRecords::fileFor(bool tile, const std::string& name) const {
    auto path = engine::safeJoin(kindFolder(tile), engine::safeName(name) + ".json");
    // Callers take the empty string as a refusal and answer BadInput.
    if (!path) {
        engine::Log::warningf("Level records: refused record name '{}'", name);
        return {};
    }
    return *path;
}

// True means the path may be written: nothing was found there, the record is readable, or the
// damaged file has been moved. The caller must hold the mutex.
bool LevelRecords::moveAsideIfDamaged(const std::string& path) const {
    std::error_code ec;
    if (!fs::exists(path, ec)) return true;
    std::string name, data;
    if (readRecord(path, name, data)) return true;
    for (int n = 0; n < 1000; ++n) {
        // The first copy is "x.json.damaged", the next "x.json.damaged-1". Neither has the
        // extension ".json", so list passes over them.
        const std::string aside = path + ".damaged" + (n ? "-" + std::to_string(n) : std::string());
        // A rename can replace an existing target, so names already taken are skipped to preserve
        // earlier copies.
        if (fs::exists(aside, ec)) continue;
        fs::rename(path, aside, ec);
        if (ec) break;
        engine::Log::warningf("Level records: the damaged record file {} was kept as {}", path, aside);
        return true;
    }
    engine::Log::warningf("Level records: the damaged record file {} could not be moved aside", path);
    return false;
}

LevelResult LevelRecords::add(bool tile, const std::string& name, const std::string& data) {
    if (name.empty()) return LevelResult::BadInput;
    std::lock_guard lock(m_mutex);
    const std::string path = fileFor(tile, name);
    if (path.empty()) return LevelResult::BadInput;
    // This must come before the write, which would replace the damaged contents.
    if (!moveAsideIfDamaged(path)) return LevelResult::Failed;
    return writeRecord(path, name, data) ? LevelResult::Success : LevelResult::Failed;
}

LevelResult LevelRecords::remove(bool tile, const std::string& name) {
    if (name.empty()) return LevelResult::BadInput;
    std::lock_guard lock(m_mutex);
    const std::string path = fileFor(tile, name);
    if (path.empty()) return LevelResult::BadInput;
    if (!engine::Files::fileExists(path)) return LevelResult::NotFound;
    return engine::Files::removeFile(path) ? LevelResult::Success : LevelResult::Failed;
}

LevelResult LevelRecords::rename(bool tile, const std::string& from, const std::string& to) {
    if (from.empty() || to.empty()) return LevelResult::BadInput;
    std::lock_guard lock(m_mutex);
    const std::string src = fileFor(tile, from);
    const std::string dst = fileFor(tile, to);
    if (src.empty() || dst.empty()) return LevelResult::BadInput;
    if (!engine::Files::fileExists(src)) return LevelResult::NotFound;
    // Checked before anything is written, so rename never replaces a record. Renaming to the same
    // name also ends here, because source and target are one file.
    if (engine::Files::exists(dst)) return LevelResult::NameInUse;
    std::string name, data;
    if (!readRecord(src, name, data)) return LevelResult::Failed;
    // The record is written anew because the name inside it changes too. The old file goes only
    // after the new one is written, so a failure between the two steps leaves two copies rather
    // than none.
    if (!writeRecord(dst, to, data)) return LevelResult::Failed;
    engine::Files::removeFile(src);
    return LevelResult::Success;
}

std::vector<std::pair<std::string, std::string>> LevelRecords::list(bool tile,
                                                                    std::vector<std::string>* damaged) const {
    std::lock_guard lock(m_mutex);
    std::vector<std::pair<std::string, std::string>> out;
    std::map<std::string, Cached>& cache = m_cache[tile ? 1 : 0];
    // Collects the entries for files met in this pass; it replaces the cache at the end.
    std::map<std::string, Cached> seen;
    const std::string kind = tile ? "tiles/" : "segments/";
    std::error_code ec;
    // If the folder cannot be opened, the error code form gives an end iterator and the list is
    // empty.
    for (const fs::directory_entry& e : fs::directory_iterator(kindFolder(tile), ec)) {
        if (!e.is_regular_file() || e.path().extension() != ".json") continue;
        std::error_code statEc;
        const fs::file_time_type time = e.last_write_time(statEc);
        const std::uintmax_t size = statEc ? 0 : e.file_size(statEc);
        const std::string file = e.path().filename().string();
        auto hit = cache.find(file);
        Cached record{time, size, {}, {}, false};
        // Both time and size must match. A file whose details could not be obtained is read afresh
        // and not cached. Damaged entries are reused as well, which keeps the warning from
        // repeating on each listing.
        if (!statEc && hit != cache.end() && hit->second.time == time && hit->second.size == size) {
            record = std::move(hit->second);
        } else if (!readRecord(e.path().string(), record.name, record.data)) {
            record.damaged = true;
            engine::Log::warningf("Level records: the record file {} cannot be read; it is left out and kept",
                                  e.path().string());
        }
        if (record.damaged) {
            if (damaged) damaged->push_back(kind + file);
        } else {
            // Copied, not moved, because the record itself goes into the cache below.
            out.emplace_back(record.name, record.data);
        }
        if (!statEc) seen.emplace(file, std::move(record));
    }
    cache = std::move(seen); // files gone from the folder leave the cache too
    // Directory order is unspecified. Pairs sort by name, then data, and answerRequest relies on
    // equal names being adjacent.
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace levelstore
