// Values set in play, once the store has made room for them, allocate nothing: keys new to the store,
// changes after a save, and keys deleted and set again.
#include "engine/prefs/prefs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/counting_allocator.h"

using namespace engine;

namespace {

// The room a save hands back holds keys of every length: the room of a short key changed before the store
// made room, and saved, is not where a long key new in play goes. First in the file: it needs the store's
// spare room as a fresh process has it.
TEST(PrefsAllocations, ALongNewKeyAfterASaveTakesRoomThatFitsIt) {
    Prefs::useMemory();
    Prefs::setInt("A", 1);
    Prefs::reserve(2);
    Prefs::save();
    const std::string longKey = "TimesCompletedMMission 12345678";
    const long before = counting::allocations.load();
    Prefs::setInt(longKey, 3);
    Prefs::setInt("A", 2);
    EXPECT_EQ(counting::allocations.load() - before, 0);
    EXPECT_EQ(Prefs::getInt(longKey), 3);
    EXPECT_EQ(Prefs::getInt("A"), 2);
}

TEST(PrefsAllocations, SettingReservedKeysAllocatesNothing) {
    Prefs::useMemory();
    Prefs::setInt("Coins", 5);
    Prefs::setString("Name", "Tibbet");
    std::vector<std::string> keys;
    for (int i = 0; i < 10; ++i)
        keys.push_back("TimesCompletedMCollectCoinsInOneRun" + std::to_string(i));
    Prefs::reserve(keys.size());
    const long before = counting::allocations.load();
    for (int pass = 0; pass < 3; ++pass) {
        for (const std::string& key : keys)
            Prefs::setInt(key, pass);
        Prefs::setInt("Coins", 6 + pass);
        Prefs::setString("Name", pass % 2 ? "Tib" : "Bet");
        Prefs::save();
        Prefs::deleteKey(keys[0]);
        Prefs::save();
    }
    EXPECT_EQ(counting::allocations.load() - before, 0);
    EXPECT_FALSE(Prefs::hasKey(keys[0]));
    EXPECT_EQ(Prefs::getInt(keys[9]), 2);
    EXPECT_EQ(Prefs::getInt("Coins"), 8);
    EXPECT_EQ(Prefs::getString("Name"), "Bet");
}

} // namespace
