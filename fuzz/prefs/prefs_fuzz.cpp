// The save store's reader on rows another program (or a damaged disk) left in the file: keys and values of
// any type and storage class, in our table or in one of another shape. Each input becomes a fresh store file.
//
// Input: the first byte picks the table's shape; then records of [type][storage][key length][key][value],
// where the value runs to the next record (its length byte comes first).
#include "engine/prefs/prefs.h"
#include "fuzz/scratch_file.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

namespace {

const std::string& scratchFile() {
    static const std::string path = fuzzScratchFile("tibbet-prefs-fuzz", "prefs.db");
    return path;
}

const char* const SHAPES[] = {
    "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)",
    "CREATE TABLE prefs (key, type, value)",
    "CREATE TABLE prefs (key TEXT, type TEXT, value BLOB, extra)",
    ("CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value); CREATE TABLE other "
     "(a)"),
};

// Each input's file is built in memory from the empty file of its shape and written in one go. Built on
// disk, with a fresh connection, its journal and a sync per row, it took more time than the reader; the
// reader below sees the same kind of file either way.
struct ShapeWriter {
    sqlite3* db = nullptr;
    std::vector<unsigned char> empty;
};

sqlite3* writerFor(size_t shape) {
    static ShapeWriter writers[std::size(SHAPES)];
    ShapeWriter& w = writers[shape];
    if (!w.db) {
        sqlite3_open(":memory:", &w.db);
        sqlite3_exec(w.db, SHAPES[shape], nullptr, nullptr, nullptr);
        sqlite3_int64 size = 0;
        unsigned char* image = sqlite3_serialize(w.db, "main", &size, 0);
        if (!image) std::abort();
        w.empty.assign(image, image + size);
        sqlite3_free(image);
    }
    auto* copy = static_cast<unsigned char*>(sqlite3_malloc64(w.empty.size()));
    if (!copy) std::abort();
    std::memcpy(copy, w.empty.data(), w.empty.size());
    const auto size = static_cast<sqlite3_int64>(w.empty.size());
    if (sqlite3_deserialize(w.db, "main", copy, size, size,
                            SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_RESIZEABLE) != SQLITE_OK)
        std::abort();
    return w.db;
}

} // namespace

// The fuzzer runs on one thread: SQLite's own locks and its memory accounting on every allocation only cost
// time here. The reader's code is the game's either way.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    sqlite3_config(SQLITE_CONFIG_SINGLETHREAD);
    sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
    sqlite3_initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::string& path = scratchFile();
    std::error_code ec;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::filesystem::path(path).parent_path(), ec))
        std::filesystem::remove(entry.path(), ec);

    sqlite3* db = writerFor(data[0] % std::size(SHAPES));
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO prefs (key, type, value) VALUES (?1, ?2, ?3)", -1, &insert,
                       nullptr);
    std::vector<std::string> keys;
    size_t pos = 1;
    while (insert && pos + 4 <= size) {
        const int type = static_cast<int8_t>(data[pos]);
        const uint8_t storage = data[pos + 1];
        const size_t keyLength = std::min<size_t>(data[pos + 2], size - pos - 3);
        std::string key(reinterpret_cast<const char*>(data + pos + 3), keyLength);
        pos += 3 + keyLength;
        const size_t valueLength = pos < size ? std::min<size_t>(data[pos], size - pos - 1) : 0;
        const uint8_t* value = data + pos + 1;
        pos += 1 + valueLength;
        sqlite3_bind_text(insert, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int(insert, 2, type);
        int64_t number = 0;
        for (size_t i = 0; i < valueLength && i < 8; ++i)
            number = static_cast<int64_t>(static_cast<uint64_t>(number) << 8 | value[i]);
        double real = 0;
        if (valueLength >= 8) std::memcpy(&real, value, 8);
        switch (storage % 5) {
        case 0:
            sqlite3_bind_int64(insert, 3, number);
            break;
        case 1:
            sqlite3_bind_double(insert, 3, real);
            break;
        case 2:
            sqlite3_bind_text(insert, 3, reinterpret_cast<const char*>(value), static_cast<int>(valueLength),
                              SQLITE_TRANSIENT);
            break;
        case 3:
            sqlite3_bind_blob(insert, 3, value, static_cast<int>(valueLength), SQLITE_TRANSIENT);
            break;
        default:
            sqlite3_bind_null(insert, 3);
        }
        sqlite3_step(insert);
        sqlite3_reset(insert);
        keys.push_back(std::move(key));
    }
    sqlite3_finalize(insert);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_int64 fileSize = 0;
    const unsigned char* image = sqlite3_serialize(db, "main", &fileSize, SQLITE_SERIALIZE_NOCOPY);
    if (FILE* file = std::fopen(path.c_str(), "wb")) {
        if (image) std::fwrite(image, 1, static_cast<size_t>(fileSize), file);
        std::fclose(file);
    }

    engine::Prefs::openSqlite(path);
    for (const std::string& key : keys) {
        (void)engine::Prefs::getInt(key);
        (void)engine::Prefs::getFloat(key);
        (void)engine::Prefs::getString(key);
    }
    engine::Prefs::setInt("fuzz", 1);
    (void)engine::Prefs::save();
    engine::Prefs::close();
    // Nothing of this input stays in memory: an input that leaves memory behind is run again by the leak
    // check, which cost as much as the input itself.
    engine::Prefs::useMemory();
    return 0;
}
