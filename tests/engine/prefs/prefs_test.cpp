#include "engine/prefs/prefs.h"

#include "engine/core/log.h"
#include "full_disk_vfs.h"
#include "prefs_test_dir.h"
#include "tests/support/read_only_folder.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include <unistd.h>

using engine::LogCapture;
using engine::LogLevel;
using engine::Prefs;

namespace {

class PrefsTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        engine::Log::setConsoleEnabled(false);
        if (usesFile())
            ASSERT_TRUE(Prefs::openSqlite(m_db));
        else
            Prefs::useMemory();
    }
    void TearDown() override { Prefs::useMemory(); }

    bool usesFile() const { return GetParam(); }

    // With a file, what a fresh open reads back; with memory, the same store.
    void reopen() {
        ASSERT_TRUE(Prefs::save());
        if (!usesFile()) return;
        Prefs::close();
        ASSERT_TRUE(Prefs::openSqlite(m_db));
    }

    PrefsTestDir m_dir;
    std::string m_db = m_dir.file("prefs.db");
};

std::vector<std::string> awkwardKeys() {
    return {"it's",
            "say \"hi\"",
            "back\\slash\\",
            "100%",
            "%s%n%d",
            "'; DROP TABLE prefs; --",
            "",
            "Ünïcødé ключ",
            std::string("nul\0inside", 10),
            std::string(3000, 'k')};
}

} // namespace

TEST_P(PrefsTest, ValuesKeepTheirTypeAcrossSave) {
    Prefs::setInt("coins", -2147483647 - 1);
    Prefs::setFloat("volume", 0.1f);
    Prefs::setString("name", "Tib");
    Prefs::setInt("big", 2147483647);
    reopen();

    EXPECT_EQ(Prefs::getInt("coins"), -2147483647 - 1);
    EXPECT_EQ(Prefs::getInt("big"), 2147483647);
    EXPECT_EQ(Prefs::getFloat("volume"), 0.1f);
    EXPECT_EQ(Prefs::getString("name"), "Tib");

    // A key read as another type gives the caller's default, as if it were absent.
    EXPECT_EQ(Prefs::getInt("volume", 7), 7);
    EXPECT_EQ(Prefs::getFloat("coins", 2.5f), 2.5f);
    EXPECT_EQ(Prefs::getString("coins", "none"), "none");
    EXPECT_EQ(Prefs::getInt("name", -1), -1);
    EXPECT_EQ(Prefs::getInt("missing", 42), 42);
    EXPECT_EQ(Prefs::getString("missing"), "");

    // Setting a key with another type replaces the value and its type.
    Prefs::setString("coins", "many");
    reopen();
    EXPECT_EQ(Prefs::getString("coins"), "many");
    EXPECT_EQ(Prefs::getInt("coins", 3), 3);
}

TEST_P(PrefsTest, AwkwardKeysAndValuesRoundTrip) {
    const auto keys = awkwardKeys();
    for (size_t i = 0; i < keys.size(); ++i) {
        Prefs::setInt(keys[i], static_cast<int>(i) + 1);
        Prefs::setString("v" + keys[i], keys[i]);
    }
    reopen();
    for (size_t i = 0; i < keys.size(); ++i) {
        SCOPED_TRACE(keys[i]);
        EXPECT_TRUE(Prefs::hasKey(keys[i]));
        EXPECT_EQ(Prefs::getInt(keys[i]), static_cast<int>(i) + 1);
        EXPECT_EQ(Prefs::getString("v" + keys[i]), keys[i]);
    }
    // Keys that differ only after a NUL or by a quote stay apart.
    EXPECT_FALSE(Prefs::hasKey("nul"));
    EXPECT_FALSE(Prefs::hasKey("its"));
}

TEST_P(PrefsTest, DeletesReachTheStore) {
    Prefs::setInt("a", 1);
    Prefs::setInt("b", 2);
    Prefs::setInt("c", 3);
    reopen();
    Prefs::deleteKey("b");
    Prefs::deleteKey("never-there");
    EXPECT_FALSE(Prefs::hasKey("b"));
    reopen();
    EXPECT_TRUE(Prefs::hasKey("a"));
    EXPECT_FALSE(Prefs::hasKey("b"));

    // Everything deleted, then some written again before the same save.
    Prefs::deleteAll();
    EXPECT_FALSE(Prefs::hasKey("a"));
    Prefs::setInt("c", 30);
    reopen();
    EXPECT_FALSE(Prefs::hasKey("a"));
    EXPECT_EQ(Prefs::getInt("c"), 30);

    // A key deleted and set again in one save ends up set.
    Prefs::deleteKey("c");
    Prefs::setInt("c", 31);
    reopen();
    EXPECT_EQ(Prefs::getInt("c"), 31);
}

INSTANTIATE_TEST_SUITE_P(Backends, PrefsTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Sqlite" : "Memory"; });

TEST(PrefsFile, WritesReachTheFileOnlyOnSave) {
    PrefsTestDir dir;
    const std::string db = dir.file("prefs.db");
    ASSERT_TRUE(Prefs::openSqlite(db));
    Prefs::setInt("saved", 1);
    ASSERT_TRUE(Prefs::save());
    Prefs::setInt("unsaved", 2);

    // Another reader of the file sees the committed save and nothing after it.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(db.c_str(), &other), SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(other, "SELECT key FROM prefs ORDER BY key", -1, &stmt, nullptr), SQLITE_OK);
    std::vector<std::string> keys;
    while (sqlite3_step(stmt) == SQLITE_ROW)
        keys.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
    sqlite3_finalize(stmt);
    sqlite3_close(other);
    EXPECT_EQ(keys, std::vector<std::string>{"saved"});

    // Closing saves what was pending.
    Prefs::close();
    ASSERT_TRUE(Prefs::openSqlite(db));
    EXPECT_EQ(Prefs::getInt("unsaved"), 2);
    Prefs::useMemory();
}

TEST(PrefsFile, FailedSaveIsReportedAndRetried) {
    engine::Log::setConsoleEnabled(false);
    PrefsTestDir dir;
    const std::string db = dir.file("prefs.db");
    ASSERT_TRUE(Prefs::openSqlite(db));
    Prefs::setInt("kept", 1);
    ASSERT_TRUE(Prefs::save());

    // Another process holding the write lock makes our save fail, not pretend.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(db.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    Prefs::setInt("pending", 2);
    {
        LogCapture log;
        EXPECT_FALSE(Prefs::save());
        EXPECT_GE(log.count(LogLevel::Error), 1u);
        // The same failure again, as a long run would meet it: not one more line per save.
        const size_t once = log.count(LogLevel::Error);
        for (int i = 0; i < 5; ++i) {
            Prefs::setInt("pending", 2 + i);
            EXPECT_FALSE(Prefs::save());
        }
        EXPECT_EQ(log.count(LogLevel::Error), once);
        EXPECT_FALSE(Prefs::saveStatus().canSave);
        Prefs::setInt("pending", 2);
    }
    EXPECT_EQ(Prefs::getInt("pending"), 2); // still served from memory
    ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);

    EXPECT_TRUE(Prefs::save());
    Prefs::close();
    ASSERT_TRUE(Prefs::openSqlite(db));
    EXPECT_EQ(Prefs::getInt("pending"), 2);
    EXPECT_EQ(Prefs::getInt("kept"), 1);
    Prefs::useMemory();
}

TEST(PrefsFile, UnopenableFileFallsBackToMemory) {
    engine::Log::setConsoleEnabled(false);
    PrefsTestDir dir;
    LogCapture log;
    EXPECT_FALSE(Prefs::openSqlite(dir.file("no/such/folder/prefs.db")));
    EXPECT_GE(log.count(LogLevel::Error), 1u);

    Prefs::setString("name", "still works");
    EXPECT_EQ(Prefs::getString("name"), "still works");
    EXPECT_FALSE(Prefs::save());
    Prefs::useMemory();
}

// A store file in dir holding one saved value.
std::string savedStore(const PrefsTestDir& dir, const char* key, int value) {
    const std::string db = dir.file("prefs.db");
    EXPECT_TRUE(Prefs::openSqlite(db));
    Prefs::setInt(key, value);
    Prefs::close();
    return db;
}

// Read-only for this user, or immutable (root ignores file modes, not the immutable flag).
bool makeUnwritable(const std::string& path) {
    std::filesystem::permissions(path, std::filesystem::perms::owner_read);
    if (::access(path.c_str(), W_OK) != 0) return true;
    return std::system(("chattr +i '" + path + "' 2>/dev/null").c_str()) == 0;
}

TEST(PrefsFile, UnwritableStoreSaysSoOnceAndServesWhatItHolds) {
    engine::Log::setConsoleEnabled(false);
    PrefsTestDir dir;
    const std::string db = savedStore(dir, "coins", 40);
    if (!makeUnwritable(db)) GTEST_SKIP() << "cannot make a file unwritable here";
    {
        LogCapture log;
        EXPECT_TRUE(Prefs::openSqlite(db));
        EXPECT_EQ(Prefs::getInt("coins"), 40);
        Prefs::SaveStatus status = Prefs::saveStatus();
        EXPECT_FALSE(status.canSave);
        EXPECT_NE(status.reason.find("cannot be written"), std::string::npos) << status.reason;
        for (int i = 0; i < 40; ++i) {
            Prefs::setInt("coins", 41 + i);
            EXPECT_FALSE(Prefs::save());
        }
        EXPECT_EQ(log.count(LogLevel::Error), 1u);
        EXPECT_TRUE(log.contains("progress will not be saved"));
        Prefs::useMemory();
    }
    const int cleared = std::system(("chattr -i '" + db + "' 2>/dev/null").c_str());
    (void)cleared; // nothing to clear when the mode alone made it read-only
    std::filesystem::permissions(db, std::filesystem::perms::owner_all);
    EXPECT_TRUE(Prefs::saveStatus().canSave); // the memory store has nothing to lose
}

TEST(PrefsFile, RowsOfUnknownTypeAreWarnedAboutOnce) {
    engine::Log::setConsoleEnabled(false);
    PrefsTestDir dir;
    const std::string db = savedStore(dir, "kept", 3);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(db.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "INSERT INTO prefs VALUES ('future', 9, 1), ('negative', -1, 2)", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(other);
    for (size_t expected : {1u, 0u}) {
        LogCapture log;
        ASSERT_TRUE(Prefs::openSqlite(db));
        EXPECT_EQ(log.count(LogLevel::Warning), expected);
        EXPECT_EQ(Prefs::getInt("kept"), 3);
        EXPECT_FALSE(Prefs::hasKey("future"));
        Prefs::close();
    }
    Prefs::useMemory();
}

TEST(PrefsFile, LinksInPlaceOfTheStoreAreNotFollowed) {
    engine::Log::setConsoleEnabled(false);
    for (const char* linked : {"prefs.db", "prefs.db-wal", "prefs.db-shm", "prefs.db-journal"}) {
        PrefsTestDir dir;
        const std::string victim = dir.file("victim.db");
        std::ofstream(victim) << "someone else's file";
        std::filesystem::create_symlink(victim, dir.file(linked));
        LogCapture log;
        EXPECT_FALSE(Prefs::openSqlite(dir.file("prefs.db"))) << linked;
        EXPECT_TRUE(log.contains("link")) << linked;
        EXPECT_FALSE(Prefs::saveStatus().canSave);
        Prefs::setInt("x", 1);
        EXPECT_FALSE(Prefs::save());
        Prefs::useMemory();
        std::ifstream in(victim);
        EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()),
                  "someone else's file");
    }
}

namespace {

struct CorruptCase {
    const char* name;
    // Spoils the saved file in place.
    void (*spoil)(const std::string& path);
};

void overwriteWithText(const std::string& path) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << "this is not a database, just some text\n";
}

void damagePages(const std::string& path) {
    std::fstream f(path, std::ios::binary | std::ios::in | std::ios::out);
    f.seekp(0, std::ios::end);
    const auto size = static_cast<long>(f.tellp());
    std::vector<char> junk(static_cast<size_t>(size - 4096), '\x5a');
    f.seekp(4096); // the first page (header and schema) stays readable
    f.write(junk.data(), static_cast<std::streamsize>(junk.size()));
}

// A SQLite file of another program (or another shape of ours) is not ours to change.
void addForeignTable(const std::string& path) {
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_exec(db, "PRAGMA journal_mode=DELETE; CREATE TABLE scores (name TEXT, points INTEGER)", nullptr,
                 nullptr, nullptr);
    sqlite3_close(db);
}

void reshapeOurTable(const std::string& path) {
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_exec(db, "PRAGMA journal_mode=DELETE; DROP TABLE prefs; CREATE TABLE prefs (k TEXT, v BLOB)",
                 nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

class PrefsCorruptTest : public ::testing::TestWithParam<CorruptCase> {};

} // namespace

TEST_P(PrefsCorruptTest, CorruptFileIsMovedAsideAndANewStoreStarted) {
    engine::Log::setConsoleEnabled(false);
    PrefsTestDir dir;
    const std::string db = dir.file("prefs.db");
    ASSERT_TRUE(Prefs::openSqlite(db));
    for (int i = 0; i < 300; ++i)
        Prefs::setString("key" + std::to_string(i), std::string(100, 'x'));
    Prefs::close();
    GetParam().spoil(db);
    std::ifstream in(db, std::ios::binary);
    const std::string spoiled((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());

    LogCapture log;
    EXPECT_TRUE(Prefs::openSqlite(db));
    EXPECT_GE(log.count(LogLevel::Error), 1u);
    EXPECT_TRUE(log.contains("corrupt"));
    EXPECT_FALSE(Prefs::hasKey("key0"));

    // The damaged file is kept, byte for byte, next to the new one.
    int asideCount = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("prefs.db.corrupt-", 0) != 0 || name.find("-wal") != std::string::npos) continue;
        ++asideCount;
        std::ifstream aside(entry.path(), std::ios::binary);
        EXPECT_EQ(std::string((std::istreambuf_iterator<char>(aside)), std::istreambuf_iterator<char>()),
                  spoiled);
    }
    EXPECT_EQ(asideCount, 1);

    Prefs::setInt("fresh", 5);
    Prefs::close();
    ASSERT_TRUE(Prefs::openSqlite(db));
    EXPECT_EQ(Prefs::getInt("fresh"), 5);
    Prefs::useMemory();
}

INSTANTIATE_TEST_SUITE_P(Damage, PrefsCorruptTest,
                         ::testing::Values(CorruptCase{"NotADatabase", overwriteWithText},
                                           CorruptCase{"DamagedPages", damagePages},
                                           CorruptCase{"ForeignTable", addForeignTable},
                                           CorruptCase{"ForeignShape", reshapeOurTable}),
                         [](const auto& info) { return std::string(info.param.name); });

// Home folders are often reached through a link (some systems link /home itself): only a link where the
// store's own files stand is refused.
TEST(PrefsFile, FoldersAboveTheStoreMayBeLinks) {
    engine::Log::setConsoleEnabled(false);
    PrefsTestDir dir;
    std::filesystem::create_directories(dir.path() / "real" / "share");
    std::filesystem::create_directory_symlink(dir.path() / "real", dir.path() / "home");
    std::filesystem::create_directory_symlink(dir.path() / "home" / "share", dir.path() / "data");
    const std::string db = dir.file("data/prefs.db");
    ASSERT_TRUE(Prefs::openSqlite(db));
    EXPECT_TRUE(Prefs::saveStatus().canSave);
    Prefs::setInt("AgeSet", 1);
    ASSERT_TRUE(Prefs::save());
    Prefs::close();
    EXPECT_TRUE(std::filesystem::is_regular_file(dir.path() / "real" / "share" / "prefs.db"));

    ASSERT_TRUE(Prefs::openSqlite(db));
    EXPECT_EQ(Prefs::getInt("AgeSet"), 1);
    Prefs::useMemory();
}

// Many small saves, as a long session makes: the journal beside the store is copied back and cut short
// before it grows large, so a nearly full disk still takes the next save.
TEST(PrefsFile, TheJournalStaysSmallOverManySaves) {
    engine::Log::setConsoleEnabled(false);
    PrefsTestDir dir;
    const std::string db = dir.file("prefs.db");
    ASSERT_TRUE(Prefs::openSqlite(db));
    uintmax_t largest = 0;
    for (int i = 0; i < 400; ++i) {
        Prefs::setInt("Coins", i);
        Prefs::setString("Stamp" + std::to_string(i % 7), std::string(200, 'x'));
        ASSERT_TRUE(Prefs::save());
        std::error_code ec;
        largest = std::max(largest, std::filesystem::file_size(db + "-wal", ec));
    }
    EXPECT_LT(largest, 512u * 1024u);
    // Out of play it goes back into the store at once.
    Prefs::checkpoint();
    EXPECT_EQ(std::filesystem::file_size(db + "-wal"), 0u);
    Prefs::close();
    ASSERT_TRUE(Prefs::openSqlite(db));
    EXPECT_EQ(Prefs::getInt("Coins"), 399);
    Prefs::useMemory();
}

// A read-only data folder: the progress on disk is played from and said once to be unsaveable, whether
// the last run closed the store or was killed with saves still in its journal.
TEST(PrefsFile, ReadOnlyFolderServesWhatItHolds) {
    engine::Log::setConsoleEnabled(false);
    for (bool killed : {false, true}) {
        ReadOnlyFolder folder;
        const std::string db = folder.file("prefs.db");
        if (!killed) {
            ASSERT_TRUE(Prefs::openSqlite(db));
            Prefs::setInt("Coins", 1000000);
            Prefs::close();
        } else {
            // Copied while the store is still open: what a kill leaves on disk.
            PrefsTestDir live;
            ASSERT_TRUE(Prefs::openSqlite(live.file("prefs.db")));
            Prefs::setInt("Coins", 1000000);
            ASSERT_TRUE(Prefs::save());
            for (const char* suffix : {"", "-wal", "-shm"})
                std::filesystem::copy_file(live.file("prefs.db") + suffix, db + suffix);
            ASSERT_GT(std::filesystem::file_size(db + "-wal"), 0u);
            Prefs::useMemory();
        }
        if (!folder.seal()) GTEST_SKIP() << "no read-only folder can be made here";
        LogCapture log;
        EXPECT_TRUE(Prefs::openSqlite(db)) << killed;
        EXPECT_EQ(Prefs::getInt("Coins"), 1000000) << killed;
        const Prefs::SaveStatus status = Prefs::saveStatus();
        EXPECT_FALSE(status.canSave) << killed;
        EXPECT_NE(status.reason.find("cannot be written"), std::string::npos) << status.reason;
        Prefs::setInt("Coins", 1000001);
        EXPECT_FALSE(Prefs::save());
        EXPECT_FALSE(Prefs::save());
        EXPECT_EQ(log.count(LogLevel::Error), 1u) << killed;
        Prefs::useMemory();
    }
}

// A full disk fails even the first read of the store: what it holds is still the player's to play from.
TEST(PrefsFile, FullDiskAtStartServesWhatItHolds) {
    engine::Log::setConsoleEnabled(false);
    PrefsTestDir dir;
    const std::string db = savedStore(dir, "Coins", 1000000);
    FullDiskVfs disk;
    disk.setFull(true);
    {
        LogCapture log;
        EXPECT_TRUE(Prefs::openSqlite(db));
        EXPECT_EQ(Prefs::getInt("Coins"), 1000000);
        EXPECT_FALSE(Prefs::saveStatus().canSave);
        EXPECT_NE(Prefs::saveStatus().reason.find("cannot be written"), std::string::npos);
        Prefs::setInt("Coins", 5);
        EXPECT_FALSE(Prefs::save());
        EXPECT_TRUE(log.contains("progress will not be saved"));
        Prefs::useMemory();
    }
    disk.setFull(false);
    ASSERT_TRUE(Prefs::openSqlite(db));
    EXPECT_EQ(Prefs::getInt("Coins"), 1000000); // nothing of the unsaved run reached the file
    Prefs::useMemory();
}
