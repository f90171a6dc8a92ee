// The key-value preference store: typed int, float and string values by key, served from memory and
// persisted to a SQLite file (or kept in memory only, for tests and headless runs).
//
// Writes go to memory at once and reach the file on save(), in one transaction. A file that can be read
// but not written (a read-only file or mount, a full disk) is played from and said once to be unsaveable;
// one that cannot be opened at all is logged and the store goes on from memory; a corrupt file is moved
// aside (kept, with a suffix) and a fresh one started. The folders above the file may be links; a link
// in place of the file or its journals is refused.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

class Prefs {
public:
    // A value keeps the type it was set with: reading it as another type gives the default.
    static int getInt(std::string_view key, int defaultValue = 0);
    static float getFloat(std::string_view key, float defaultValue = 0.0f);
    static std::string getString(std::string_view key, std::string_view defaultValue = {});
    static void setInt(std::string_view key, int value);
    static void setFloat(std::string_view key, float value);
    static void setString(std::string_view key, std::string_view value);
    static bool hasKey(std::string_view key);
    static void deleteKey(std::string_view key);
    static void deleteAll();

    // Room for `keys` keys not stored yet (each up to keyLength characters) and for every key's next
    // change, made now: setting them later, in play, allocates nothing.
    static void reserve(size_t keys, size_t keyLength = 64);

    // Writes every change since the last save in one transaction; false (and logged) when it could not.
    // Each kind of failure is logged once per store, not once per save.
    static bool save();

    // Copies the journal back into the store and cuts it to nothing. It costs a sync of the store, so it
    // belongs to moments out of play (the game losing focus or going to the background); saves in play
    // do it only once the journal has grown past a small bound.
    static void checkpoint();

    // Whether progress reaches the file, and if not why, in words for the player (the menus show it at
    // start). A store that opens but cannot be written keeps the game going from memory.
    struct SaveStatus {
        bool canSave = true;
        std::string reason; // empty when canSave
    };
    static SaveStatus saveStatus();

    static void useMemory();                         // a fresh, empty store that never touches a file
    static bool openSqlite(const std::string& path); // opens or creates; false when only memory is left
    static void openDefault();                       // "prefs.db" in App::persistentDataPath()
    static void close();                             // saves first
};

} // namespace engine
