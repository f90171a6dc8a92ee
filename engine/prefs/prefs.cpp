#include "engine/prefs/prefs.h"

#include "engine/core/app.h"
#include "engine/core/log.h"

#include <fmt/format.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/statvfs.h>

#include <cmath>
#include <ctime>
#include <filesystem>
#include <limits>
#include <map>
#include <mutex>
#include <set>
#include <system_error>
#include <variant>
#include <vector>

namespace engine {
namespace {

// Stored in the file's `type` column; the numbers are part of the file format.
enum class ValueType : int { Int = 0, Float = 1, String = 2 };

using Value = std::variant<int, float, std::string>;

// A writer waiting on another connection gives up after this long and the save reports failure.
constexpr int BUSY_TIMEOUT_MS = 250;

// Past this many pages (4 KB each) a save copies the journal back into the store, which is then cut back
// to this size. Moments out of play copy it back sooner (Prefs::checkpoint).
constexpr int WAL_CHECKPOINT_PAGES = 64;
constexpr int WAL_SIZE_LIMIT_BYTES = 256 * 1024;

// Less free space than this on the store's disk is called full when a save cannot be made.
constexpr unsigned long long NEARLY_FULL_BYTES = 1024 * 1024;

// Corrupt and Foreign files are moved aside and a fresh store started; Failed leaves memory only.
enum class OpenResult { Ok, Corrupt, Foreign, Failed };

struct Store {
    using Values = std::map<std::string, Value, std::less<>>;
    using Keys = std::set<std::string, std::less<>>;

    std::mutex mutex;
    Values values;

    // What changed since the last successful save: keys set or deleted, and whether everything went.
    Keys dirty;
    bool clearPending = false;

    // Nodes of deleted keys and of saved changes, kept with their key's room for the next new key and
    // the next change, so that setting a value in play allocates nothing (Prefs::reserve fills them).
    std::vector<Values::node_type> spareValues;
    std::vector<Keys::node_type> spareDirty;

    std::string path; // empty for the memory store
    sqlite3* db = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* remove = nullptr;

    // Why progress does not reach the file (empty while it does), and the kinds of save failure already
    // logged: a long run says each once.
    std::string cannotSave;
    std::set<int> loggedFailures;
};

Store& store() {
    static Store s;
    return s;
}

bool isCorruption(int rc) {
    rc &= 0xff;
    return rc == SQLITE_CORRUPT || rc == SQLITE_NOTADB;
}

void closeDb(Store& s) {
    sqlite3_finalize(s.upsert);
    sqlite3_finalize(s.remove);
    s.upsert = nullptr;
    s.remove = nullptr;
    if (s.db) sqlite3_close_v2(s.db);
    s.db = nullptr;
}

// Saved changes are forgotten; their nodes wait for the next change.
void clearDirty(Store& s) {
    while (!s.dirty.empty())
        s.spareDirty.push_back(s.dirty.extract(s.dirty.begin()));
}

// A spare node whose key has room for `length` characters, when one has, else the last: spares come back
// from saves and deletions holding keys of every length, and a long key written into a short one's room
// would allocate in play.
template <typename Node, typename KeyOf>
Node takeSpare(std::vector<Node>& spare, size_t length, KeyOf keyOf) {
    for (size_t i = spare.size(); i-- > 0;) {
        if (keyOf(spare[i]).capacity() < length) continue;
        std::swap(spare[i], spare.back());
        break;
    }
    Node node = std::move(spare.back());
    spare.pop_back();
    return node;
}

void markDirty(Store& s, std::string_view key) {
    if (s.dirty.find(key) != s.dirty.end()) return;
    if (s.spareDirty.empty()) {
        s.dirty.emplace(key);
        return;
    }
    Store::Keys::node_type node = takeSpare(
        s.spareDirty, key.size(), [](Store::Keys::node_type& n) -> std::string& { return n.value(); });
    node.value().assign(key);
    s.dirty.insert(std::move(node));
}

void resetMemory(Store& s) {
    s.values.clear();
    clearDirty(s);
    s.clearPending = false;
}

bool exec(sqlite3* db, const char* sql, int* rcOut = nullptr) {
    char* err = nullptr;
    int rc = sqlite3_exec(db, sql, nullptr, nullptr, &err);
    if (rcOut) *rcOut = rc;
    if (err) sqlite3_free(err);
    return rc == SQLITE_OK;
}

// The player-facing reason once, and the kind of save failure once per store.
void cannotSave(Store& s, std::string reason) {
    if (!s.cannotSave.empty()) return;
    s.cannotSave = std::move(reason);
    Log::errorf("Prefs: {}: progress will not be saved this run: {}", s.path, s.cannotSave);
}

void saveFailed(Store& s, int code) {
    if (s.loggedFailures.insert(code).second)
        Log::errorf("Prefs: {}: save failed: {} (further failures of this kind are not logged)", s.path,
                    sqlite3_errmsg(s.db));
}

// Reads every row of the file into memory. Rows of a type we do not know are dropped from the file with
// one warning, so they are not reported again at every start.
int loadRows(Store& s, bool writable) {
    sqlite3_stmt* stmt = nullptr;
    int unknown = 0;
    int rc = sqlite3_prepare_v2(s.db, "SELECT key, type, value FROM prefs", -1, &stmt, nullptr);
    if (rc != SQLITE_OK) return rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        std::string key(keyText ? keyText : "", static_cast<size_t>(sqlite3_column_bytes(stmt, 0)));
        int type = sqlite3_column_int(stmt, 1);
        if (type < 0 || type > 2) {
            ++unknown;
            continue;
        }
        switch (static_cast<ValueType>(type)) {
        case ValueType::Int:
            s.values[key] = static_cast<int>(sqlite3_column_int64(stmt, 2));
            break;
        case ValueType::Float: {
            // A double beyond float's range has no float value; converting it would be undefined.
            double d = sqlite3_column_double(stmt, 2);
            if (std::isfinite(d) && std::fabs(d) > std::numeric_limits<float>::max()) {
                ++unknown;
                continue;
            }
            s.values[key] = static_cast<float>(d);
            break;
        }
        case ValueType::String: {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 2));
            s.values[key] = std::string(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(stmt, 2)));
            break;
        }
        default:
            ++unknown;
        }
    }
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE) return rc;
    if (unknown > 0) {
        bool dropped =
            writable && exec(s.db, "DELETE FROM prefs WHERE type NOT IN (0, 1, 2) OR (type = 1 AND "
                                   "abs(value) > 3.4028234663852886e38)");
        Log::warningf("Prefs: {}: {} key(s) of unknown type or out-of-range value {}", s.path, unknown,
                      dropped ? "dropped" : "skipped");
    }
    return SQLITE_OK;
}

// The file must hold our table alone, in our shape: anything else belongs to another program.
bool isOurSchema(sqlite3* db) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(
            db, "SELECT type, name FROM sqlite_master WHERE name NOT LIKE 'sqlite\\_%' ESCAPE '\\'", -1,
            &stmt, nullptr) != SQLITE_OK)
        return false;
    bool ours = true, hasTable = false;
    while (ours && sqlite3_step(stmt) == SQLITE_ROW) {
        std::string type = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        std::string name = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1));
        hasTable |= type == "table" && name == "prefs";
        ours = type == "table" && name == "prefs";
    }
    sqlite3_finalize(stmt);
    if (!ours || !hasTable) return ours;
    std::vector<std::string> columns;
    if (sqlite3_prepare_v2(db, "PRAGMA table_info(prefs)", -1, &stmt, nullptr) != SQLITE_OK) return false;
    while (sqlite3_step(stmt) == SQLITE_ROW)
        columns.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1)));
    sqlite3_finalize(stmt);
    return columns == std::vector<std::string>{"key", "type", "value"};
}

// The store and its journals are opened by name: a link planted in their place could point anywhere.
std::string linkedSibling(const std::string& path) {
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
        struct stat st {};
        std::string p = path + suffix;
        if (::lstat(p.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) return p;
    }
    return {};
}

// The first column of a pragma's first row.
int pragmaText(sqlite3* db, const char* sql, std::string& out) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (rc != SQLITE_OK) return rc;
    rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW && sqlite3_column_text(stmt, 0))
        out = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    sqlite3_finalize(stmt);
    return rc == SQLITE_ROW ? SQLITE_OK : rc;
}

// Only ever a help: a failure leaves the journal as it was, and the next checkpoint tries again.
void checkpointTruncate(Store& s) {
    if (s.db) sqlite3_wal_checkpoint_v2(s.db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
}

// The folders above the store may be links (home folders reached through one are common); the store and
// its journals may not. SQLite refuses a link anywhere in the path it is given, so it gets the real path of
// the folder, and a link is then refused only where the store's own name stands.
std::string withRealFolder(const std::string& path) {
    namespace fs = std::filesystem;
    const fs::path given(path);
    std::error_code ec;
    const fs::path folder = fs::canonical(given.has_parent_path() ? given.parent_path() : fs::path("."), ec);
    return ec ? path : (folder / given.filename()).string();
}

// Why a store that opened only to be read cannot take a save, in words for the player.
std::string unwritableReason(const std::string& path) {
    std::string why = "read-only or locked by the system";
    struct statvfs fs {};
    const std::string folder = std::filesystem::path(path).parent_path().string();
    if (::statvfs(folder.empty() ? "." : folder.c_str(), &fs) == 0) {
        if (fs.f_flag & ST_RDONLY)
            why = "the disk is read-only";
        else if (static_cast<unsigned long long>(fs.f_bavail) * fs.f_frsize < NEARLY_FULL_BYTES)
            why = "the disk is full";
    }
    return "the save file " + path + " cannot be written (" + why + ")";
}

// SQLite takes options only in a file: name, where these three characters would be read as syntax.
std::string fileUri(const std::string& path, const char* options) {
    std::string uri = "file:";
    for (char c : path) {
        if (c == '%' || c == '?' || c == '#')
            uri += fmt::format("%{:02x}", static_cast<unsigned char>(c));
        else
            uri += c;
    }
    return uri + "?" + options;
}

// The store as it stands on disk, when the disk takes no write at all (a read-only mount, a full disk):
// SQLite would need to create or grow the journal's index only to read it. A journal left by a run that
// ended abruptly is read through a private index in memory; without one the file holds every save and
// is read as it stands. Nothing is moved aside from here: a disk that takes no write cannot replace it.
bool openReadOnly(Store& s, const std::string& realPath) {
    struct stat st {};
    std::vector<const char*> ways;
    if (::lstat((s.path + "-wal").c_str(), &st) == 0) ways.push_back("mode=ro&readonly_shm=1");
    ways.push_back("mode=ro&immutable=1");
    for (const char* options : ways) {
        closeDb(s);
        resetMemory(s);
        std::string check;
        if (sqlite3_open_v2(fileUri(realPath, options).c_str(), &s.db,
                            SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOFOLLOW,
                            nullptr) == SQLITE_OK &&
            pragmaText(s.db, "PRAGMA quick_check", check) == SQLITE_OK && check == "ok" &&
            isOurSchema(s.db) && loadRows(s, false) == SQLITE_OK)
            return true;
    }
    closeDb(s);
    resetMemory(s);
    return false;
}

struct OpenFailure {
    std::string step;
    std::string what; // the step and SQLite's words
};

// Failed: the file cannot be opened, read or written as usual, and failure says at which step.
OpenResult openWritable(Store& s, const std::string& realPath, OpenFailure& failure) {
    int rc = sqlite3_open_v2(realPath.c_str(), &s.db,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW, nullptr);
    auto fail = [&](const char* step, int code) {
        const std::string what =
            fmt::format("{} failed: {}", step, s.db ? sqlite3_errmsg(s.db) : sqlite3_errstr(code));
        // Said by the caller, which may still read the file.
        if (isCorruption(code))
            Log::errorf("Prefs: {}: {}", s.path, what);
        else
            failure = {step, what};
        closeDb(s);
        return isCorruption(code) ? OpenResult::Corrupt : OpenResult::Failed;
    };
    if (rc != SQLITE_OK) return fail("open", rc);
    sqlite3_extended_result_codes(s.db, 1);
    sqlite3_busy_timeout(s.db, BUSY_TIMEOUT_MS);

    // Everything up to the schema check only reads: a file that is not ours is moved aside as it was.
    // A damaged page can sit where no query of ours looks until much later; find it now.
    std::string check;
    if ((rc = pragmaText(s.db, "PRAGMA quick_check", check)) != SQLITE_OK) return fail("check", rc);
    if (check != "ok") {
        Log::errorf("Prefs: {}: integrity check failed: {}", s.path, check);
        closeDb(s);
        return OpenResult::Corrupt;
    }
    if (!isOurSchema(s.db)) {
        closeDb(s);
        return OpenResult::Foreign;
    }

    // Read-only for this user, or immutable: the game plays on from what the file holds.
    const bool writable = sqlite3_db_readonly(s.db, "main") == 0;
    if (!writable) {
        cannotSave(s, unwritableReason(s.path));
    } else {
        // WAL keeps the last committed save intact whatever moment the process dies at; FULL makes a
        // completed save survive a power cut too, which is worth one sync per save.
        std::string mode;
        if ((rc = pragmaText(s.db, "PRAGMA journal_mode=WAL", mode)) != SQLITE_OK)
            return fail("journal mode", rc);
        if (mode != "wal") Log::warningf("Prefs: {}: WAL journal unavailable, using '{}'", s.path, mode);
        if (!exec(s.db, "PRAGMA synchronous=FULL", &rc)) return fail("synchronous", rc);
        // A save changes a few pages, but by default the journal grows to about 4 MB before they are
        // copied back, which a nearly full disk cannot hold.
        if (!exec(s.db, fmt::format("PRAGMA wal_autocheckpoint={}", WAL_CHECKPOINT_PAGES).c_str(), &rc))
            return fail("journal size", rc);
        if (!exec(s.db, fmt::format("PRAGMA journal_size_limit={}", WAL_SIZE_LIMIT_BYTES).c_str(), &rc))
            return fail("journal size", rc);
        if (!exec(s.db,
                  "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, "
                  "value)",
                  &rc))
            return fail("create table", rc);
    }
    rc = loadRows(s, writable);
    // A read-only file without our table yet simply holds nothing.
    if (rc != SQLITE_OK && writable) return fail("read", rc);
    if (!writable) return OpenResult::Ok;
    // Before play starts, whatever a run that ended abruptly left in the journal goes back into the store.
    checkpointTruncate(s);
    rc = sqlite3_prepare_v2(s.db, "INSERT OR REPLACE INTO prefs (key, type, value) VALUES (?1, ?2, ?3)", -1,
                            &s.upsert, nullptr);
    if (rc != SQLITE_OK) return fail("prepare", rc);
    rc = sqlite3_prepare_v2(s.db, "DELETE FROM prefs WHERE key = ?1", -1, &s.remove, nullptr);
    if (rc != SQLITE_OK) return fail("prepare", rc);
    return OpenResult::Ok;
}

OpenResult openFile(Store& s) {
    if (std::string link = linkedSibling(s.path); !link.empty()) {
        cannotSave(s, link + " is a link, which the game does not follow");
        return OpenResult::Failed;
    }
    const std::string realPath = withRealFolder(s.path);
    OpenFailure failure;
    const OpenResult result = openWritable(s, realPath, failure);
    if (result != OpenResult::Failed) return result;
    // The player's progress is on disk but no write can be made (a full disk fails even the first read):
    // it is played from and kept as it is.
    if (openReadOnly(s, realPath)) {
        Log::warningf("Prefs: {}: {}; opened to read only", s.path, failure.what);
        cannotSave(s, unwritableReason(s.path));
        return OpenResult::Ok;
    }
    Log::errorf("Prefs: {}: {}", s.path, failure.what);
    cannotSave(s, fmt::format("the save file could not be opened ({})", failure.step));
    return OpenResult::Failed;
}

// Keeps the damaged file (and its journal) beside the new one, under a name nothing else uses.
void moveAside(const std::string& path, const char* why) {
    namespace fs = std::filesystem;
    std::string base = path + ".corrupt-" + std::to_string(static_cast<long long>(std::time(nullptr)));
    std::string target = base;
    std::error_code ec;
    for (int n = 1; fs::exists(target, ec) && n < 1000; ++n)
        target = base + "-" + std::to_string(n);
    for (const char* suffix : {"", "-wal", "-shm"}) {
        std::string from = path + suffix;
        if (!fs::exists(from, ec)) continue;
        fs::rename(from, target + suffix, ec);
        if (ec) {
            Log::errorf("Prefs: could not move {} aside: {}", from, ec.message());
            // Nothing may replay an old journal into the new file.
            if (*suffix) fs::remove(from, ec);
        }
    }
    Log::errorf("Prefs: {} {}; kept as {} and a new store started", path, why, target);
}

bool bindValue(sqlite3_stmt* stmt, const Value& value) {
    int rc = SQLITE_OK;
    if (const int* i = std::get_if<int>(&value)) {
        rc = sqlite3_bind_int(stmt, 2, static_cast<int>(ValueType::Int));
        if (rc == SQLITE_OK) rc = sqlite3_bind_int(stmt, 3, *i);
    } else if (const float* f = std::get_if<float>(&value)) {
        rc = sqlite3_bind_int(stmt, 2, static_cast<int>(ValueType::Float));
        if (rc == SQLITE_OK) rc = sqlite3_bind_double(stmt, 3, *f);
    } else {
        const auto& text = std::get<std::string>(value);
        rc = sqlite3_bind_int(stmt, 2, static_cast<int>(ValueType::String));
        if (rc == SQLITE_OK)
            rc = sqlite3_bind_text64(stmt, 3, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    }
    return rc == SQLITE_OK;
}

bool runStatement(sqlite3_stmt* stmt) {
    int rc = sqlite3_step(stmt);
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    return rc == SQLITE_DONE;
}

bool writeChanges(Store& s) {
    int rc = SQLITE_OK;
    if (!exec(s.db, "BEGIN IMMEDIATE", &rc)) {
        saveFailed(s, rc);
        return false;
    }
    bool ok = true;
    if (s.clearPending) ok = exec(s.db, "DELETE FROM prefs");
    for (auto it = s.dirty.begin(); ok && it != s.dirty.end(); ++it) {
        const std::string& key = *it;
        auto found = s.values.find(key);
        sqlite3_stmt* stmt = found != s.values.end() ? s.upsert : s.remove;
        ok = sqlite3_bind_text64(stmt, 1, key.data(), key.size(), SQLITE_TRANSIENT, SQLITE_UTF8) == SQLITE_OK;
        if (ok && found != s.values.end()) ok = bindValue(stmt, found->second);
        ok = ok && runStatement(stmt);
        if (!ok) {
            sqlite3_reset(stmt);
            sqlite3_clear_bindings(stmt);
        }
    }
    if (ok) ok = exec(s.db, "COMMIT");
    if (!ok) {
        saveFailed(s, sqlite3_extended_errcode(s.db));
        exec(s.db, "ROLLBACK");
    }
    return ok;
}

bool saveLocked(Store& s) {
    if (s.path.empty()) {
        clearDirty(s);
        s.clearPending = false;
        return true;
    }
    if (s.dirty.empty() && !s.clearPending) return s.cannotSave.empty();
    // Said once, at open.
    if (!s.db || !s.upsert) return false;
    // On failure the changes stay pending, so the next save writes them.
    if (!writeChanges(s)) return false;
    clearDirty(s);
    s.clearPending = false;
    return true;
}

template <typename T> T getTyped(std::string_view key, T defaultValue) {
    Store& s = store();
    std::lock_guard lock(s.mutex);
    auto it = s.values.find(key);
    if (it == s.values.end()) return defaultValue;
    if (const T* v = std::get_if<T>(&it->second)) return *v;
    return defaultValue;
}

void setValue(std::string_view key, Value value) {
    Store& s = store();
    std::lock_guard lock(s.mutex);
    auto it = s.values.find(key);
    if (it == s.values.end()) {
        if (s.spareValues.empty()) {
            s.values.emplace(std::string(key), std::move(value));
        } else {
            Store::Values::node_type node =
                takeSpare(s.spareValues, key.size(),
                          [](Store::Values::node_type& n) -> std::string& { return n.key(); });
            node.key().assign(key);
            node.mapped() = std::move(value);
            s.values.insert(std::move(node));
        }
    } else {
        if (it->second == value) return;
        it->second = std::move(value);
    }
    markDirty(s, key);
}

} // namespace

int Prefs::getInt(std::string_view key, int defaultValue) {
    return getTyped<int>(key, defaultValue);
}

float Prefs::getFloat(std::string_view key, float defaultValue) {
    return getTyped<float>(key, defaultValue);
}

std::string Prefs::getString(std::string_view key, std::string_view defaultValue) {
    Store& s = store();
    std::lock_guard lock(s.mutex);
    auto it = s.values.find(key);
    if (it != s.values.end())
        if (const auto* v = std::get_if<std::string>(&it->second)) return *v;
    return std::string(defaultValue);
}

void Prefs::setInt(std::string_view key, int value) {
    setValue(key, value);
}

void Prefs::setFloat(std::string_view key, float value) {
    setValue(key, value);
}

void Prefs::setString(std::string_view key, std::string_view value) {
    setValue(key, std::string(value));
}

bool Prefs::hasKey(std::string_view key) {
    Store& s = store();
    std::lock_guard lock(s.mutex);
    return s.values.find(key) != s.values.end();
}

void Prefs::deleteKey(std::string_view key) {
    Store& s = store();
    std::lock_guard lock(s.mutex);
    auto it = s.values.find(key);
    if (it == s.values.end()) return;
    s.spareValues.push_back(s.values.extract(it));
    markDirty(s, key);
}

void Prefs::deleteAll() {
    Store& s = store();
    std::lock_guard lock(s.mutex);
    s.values.clear();
    clearDirty(s);
    s.clearPending = true;
}

void Prefs::reserve(size_t keys, size_t keyLength) {
    Store& s = store();
    std::lock_guard lock(s.mutex);
    auto roomy = [keyLength] {
        std::string key;
        key.reserve(keyLength);
        return key;
    };
    s.spareValues.reserve(keys);
    while (s.spareValues.size() < keys) {
        Store::Values scratch;
        scratch.emplace(roomy(), Value{});
        s.spareValues.push_back(scratch.extract(scratch.begin()));
    }
    const size_t changes = keys + s.values.size();
    s.spareDirty.reserve(changes);
    while (s.spareDirty.size() + s.dirty.size() < changes) {
        Store::Keys scratch;
        scratch.insert(roomy());
        s.spareDirty.push_back(scratch.extract(scratch.begin()));
    }
}

bool Prefs::save() {
    Store& s = store();
    std::lock_guard lock(s.mutex);
    return saveLocked(s);
}

void Prefs::checkpoint() {
    Store& s = store();
    std::lock_guard lock(s.mutex);
    if (s.upsert) checkpointTruncate(s);
}

void Prefs::useMemory() {
    Store& s = store();
    std::lock_guard lock(s.mutex);
    closeDb(s);
    resetMemory(s);
    s.path.clear();
    s.cannotSave.clear();
    s.loggedFailures.clear();
}

Prefs::SaveStatus Prefs::saveStatus() {
    Store& s = store();
    std::lock_guard lock(s.mutex);
    if (!s.cannotSave.empty()) return {false, s.cannotSave};
    if (!s.loggedFailures.empty() && (!s.dirty.empty() || s.clearPending))
        return {false, "the last save failed; progress since then is not on disk yet"};
    return {};
}

bool Prefs::openSqlite(const std::string& path) {
    Store& s = store();
    std::lock_guard lock(s.mutex);
    if (s.db) saveLocked(s);
    closeDb(s);
    resetMemory(s);
    s.path = path;
    s.cannotSave.clear();
    s.loggedFailures.clear();
    OpenResult result = openFile(s);
    if (result == OpenResult::Corrupt || result == OpenResult::Foreign) {
        resetMemory(s);
        moveAside(path, result == OpenResult::Corrupt ? "was corrupt" : "belongs to another program");
        result = openFile(s);
    }
    if (result != OpenResult::Ok) {
        resetMemory(s);
        Log::errorf("Prefs: {}: preferences kept in memory only for this run", path);
        return false;
    }
    return true;
}

void Prefs::openDefault() {
    openSqlite((std::filesystem::path(App::persistentDataPath()) / "prefs.db").string());
}

void Prefs::close() {
    Store& s = store();
    std::lock_guard lock(s.mutex);
    if (s.db) saveLocked(s);
    closeDb(s);
    s.path.clear();
    clearDirty(s);
    s.clearPending = false;
    s.cannotSave.clear();
    s.loggedFailures.clear();
}

} // namespace engine
