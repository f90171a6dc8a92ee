/*
 * Fixes how SaveData's values map to the Prefs store: their keys, their defaults, which reads are
 * cached and when a write reaches the store. A secure int takes two entries, the number under the
 * scrambled key and the scrambled decimal text under the plain key, and a read gives the default
 * unless both agree. SaveData keeps caches in static state, so a change of store has to be
 * followed by ResetCaches(). The fixture does this around each of its tests, and the SQLite test
 * does it again after each opening.
 */
#include "foundation/save_data.h"
#include "foundation/zx_utility.h"

#include "engine/prefs/prefs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

using engine::Prefs;

namespace {

class SaveDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Both calls are needed: with a fresh store alone, the caches would still answer with the
        // previous test's values.
        Prefs::useMemory();
        SaveData::ResetCaches();
    }
    void TearDown() override {
        // Repeated here because the SQLite test leaves Prefs on a closed file store.
        Prefs::useMemory();
        SaveData::ResetCaches();
    }
};

// The stored keys of every secure value depend on this transform: these outputs must never change.
TEST(ScrambleStringFlip, GoldenOutputsAreFrozen) {
    struct Case {
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {"", ""},
        {"GemValue", "E\\ZVRpoX"},
        {"CompTut", "T\\BeirM"},
        {"42", "py"},
        {"CurrentMissionA", "!U]^ovs^./-AHR'"},
    };
    for (const auto& c : cases) {
        std::string got = ZXUtility::ScrambleStringFlip(c.in);
        EXPECT_EQ(got, c.out) << "input \"" << c.in << "\"";
        EXPECT_EQ(got.size(), std::string_view(c.in).size());
        // Characters 33 to 126 are accepted, so a scrambled key or value holds no spaces, control
        // characters or bytes outside ASCII.
        for (char ch : got)
            EXPECT_TRUE(ch > 32 && ch < 127) << "input \"" << c.in << "\"";
        // The transform can be reached under two names, and both must give the same text, or keys
        // written through one would not be found through the other.
        EXPECT_EQ(ZXSharedScripts::Utility::ScrambleStringFlip(c.in), got);
    }
    // One output character per input character, also for text outside ASCII.
    EXPECT_EQ(ZXUtility::ScrambleStringFlip("\xc3\xa9t\xc3\xa9").size(), 3u);
}

TEST_F(SaveDataTest, FreshStoreReadsTheDefaults) {
    // Gems start at 5, not 0. The same default comes back when the stored gem value fails its
    // check.
    EXPECT_EQ(SaveData::Gems(), 5);
    EXPECT_EQ(SaveData::Coins(), 0);
    EXPECT_TRUE(SaveData::CharacterOneUnlocked());
    EXPECT_FALSE(SaveData::CharacterTwoUnlocked());
    EXPECT_TRUE(SaveData::CarOneUnlocked());
    EXPECT_FALSE(SaveData::CarTenUnlocked());
    EXPECT_TRUE(SaveData::Hat0Unlocked());
    EXPECT_TRUE(SaveData::Hat1Unlocked());
    EXPECT_FALSE(SaveData::Hat2Unlocked());
    // The sizes of a hat are unlocked apart from the hat itself: Hat 1 is open by default, its
    // tiny form is not.
    EXPECT_FALSE(SaveData::HatTinyUnlocked(1));
    EXPECT_TRUE(SaveData::ShowingNewMissionTag());
    EXPECT_TRUE(SaveData::ShowingNewDailyMissionTag());
    EXPECT_FLOAT_EQ(SaveData::Sensitivity(), 0.5f);
    EXPECT_FLOAT_EQ(SaveData::Music(), 1.0f);
    EXPECT_FLOAT_EQ(SaveData::Sound(), 1.0f);
    EXPECT_FALSE(SaveData::CompletedTutorial());
    EXPECT_EQ(SaveData::TotalRuns(), 0);
    EXPECT_EQ(SaveData::PrevEventDate(), "");
    EXPECT_FLOAT_EQ(SaveData::BestScore(), 0.0f);
}

TEST_F(SaveDataTest, NamedHatSizesAreTheIndexedOnesUnderTheirOwnKeys) {
    // The named and indexed accessors share one key, with the index placed after "Hat": index 3
    // and the tiny size give "Hat3TinyUnlocked".
    SaveData::SetHat3TinyUnlocked(true);
    SaveData::SetHat7MassiveUnlocked(true);
    EXPECT_TRUE(SaveData::HatTinyUnlocked(3));
    EXPECT_TRUE(SaveData::Hat3TinyUnlocked());
    EXPECT_FALSE(SaveData::Hat3MassiveUnlocked());
    EXPECT_TRUE(SaveData::HatMassiveUnlocked(7));
    EXPECT_TRUE(SaveData::GetBoolSecure("Hat3TinyUnlocked", false));
    EXPECT_TRUE(SaveData::GetBoolSecure("Hat7MassiveUnlocked", false));
    EXPECT_FALSE(SaveData::Hat1TinyUnlocked());
}

TEST_F(SaveDataTest, StorageFormsUseTheirKeys) {
    SaveData::SetGems(12);
    // The fallback of -1 tells a missing key from a stored 0. For 12 gems the number 12 lies under
    // the scrambled "GemValue", and the scrambled text "12" under the plain name.
    EXPECT_EQ(Prefs::getInt(ZXUtility::ScrambleStringFlip("GemValue"), -1), 12);
    EXPECT_EQ(Prefs::getString("GemValue"), ZXUtility::ScrambleStringFlip("12"));
    SaveData::SetCompletedTutorial(true);
    EXPECT_EQ(Prefs::getInt(ZXUtility::ScrambleStringFlip("CompTut"), -1), 1);
    // This flag is stored as 1 under its scrambled key alone, with no second entry to check it
    // against.
    EXPECT_FALSE(Prefs::hasKey("CompTut"));
    SaveData::SetAskedToRate(1);
    EXPECT_EQ(Prefs::getInt("Rated"), 1);
    SaveData::SetHatMassiveUnlocked(7, true);
    EXPECT_TRUE(SaveData::GetBoolSecure("Hat7MassiveUnlocked"));
    SaveData::SetCarNineUnlocked(true);
    EXPECT_TRUE(SaveData::GetBoolSecure("CarNineUnlocked"));
}

TEST_F(SaveDataTest, TamperedSecureIntReadsTheDefault) {
    SaveData::SetIntSecure("k", 42);
    // The default is 7 throughout, so a result of 42 can come from the store alone.
    EXPECT_EQ(SaveData::GetIntSecure("k", 7), 42);
    Prefs::setInt(ZXUtility::ScrambleStringFlip("k"), 9999); // value edited, check left alone
    EXPECT_EQ(SaveData::GetIntSecure("k", 7), 7);
    SaveData::SetIntSecure("k", 42);
    // A missing check entry counts as a mismatch too, so the number 42 that is still stored is
    // ignored.
    Prefs::deleteKey("k");
    EXPECT_EQ(SaveData::GetIntSecure("k", 7), 7);
    SaveData::SetGems(30);
    Prefs::setString("GemValue", "xx");
    SaveData::ResetCaches(); // the decoded gems are kept: an edited store is found at the next launch
    EXPECT_EQ(SaveData::Gems(), 5);
    // Any other number, such as this 2, reads as false.
    Prefs::setInt(ZXUtility::ScrambleStringFlip("CompletedResTutorial"), 2);
    EXPECT_FALSE(SaveData::CompletedResTutorial()); // only 1 is true
}

TEST_F(SaveDataTest, CoinsSpendAtOnceGainOnSave) {
    Prefs::setInt("Coins", 100);
    EXPECT_EQ(SaveData::Coins(), 100);
    // A gain from 100 to 150 changes the cached balance and waits for SaveCoins(). The later drop
    // to 120 is written at once, so losing the cache can lose a gain but not undo a spend.
    SaveData::SetCoins(150);
    EXPECT_EQ(Prefs::getInt("Coins"), 100);
    EXPECT_EQ(SaveData::Coins(), 150);
    SaveData::SaveCoins();
    EXPECT_EQ(Prefs::getInt("Coins"), 150);
    SaveData::SetCoins(120);
    EXPECT_EQ(Prefs::getInt("Coins"), 120);
}

TEST_F(SaveDataTest, CoinsSetBeforeAnyReadComparesWithTheStoredBalance) {
    Prefs::setInt("Coins", 100);
    // SetCoins has to load the stored 100 before it compares. Measured against an unloaded 0, the
    // 40 would look like a gain and stay out of the store.
    SaveData::SetCoins(40); // a spend before the first read still reaches the store
    EXPECT_EQ(Prefs::getInt("Coins"), 40);
    SaveData::ResetCaches();
    // After the reset there is no cached balance. Saving a default 0 here would wipe out the
    // stored 40.
    SaveData::SaveCoins(); // never read: writes nothing
    EXPECT_EQ(Prefs::getInt("Coins"), 40);
}

TEST_F(SaveDataTest, BestScoreIsStoredTruncated) {
    // The fraction is dropped toward zero: 10.5 becomes 10 and -10.5 becomes -10, where rounding
    // down would give -11.
    SaveData::SetBestScore(10.5f);
    EXPECT_EQ(Prefs::getInt("BestScore"), 10);
    EXPECT_FLOAT_EQ(SaveData::BestScore(), 10.0f);
    SaveData::SetBestScore(-10.5f);
    EXPECT_EQ(Prefs::getInt("BestScore"), -10);
    // 1e12 doesn't fit in an int, and converting such a float directly is undefined in C++, so the
    // value must be limited to the largest int first.
    SaveData::SetBestScore(1e12f);
    EXPECT_EQ(Prefs::getInt("BestScore"), 2147483647);
}

TEST_F(SaveDataTest, CachedValuesIgnoreChangesBehindTheirBackUncachedOnesDoNot) {
    // These first reads put the defaults in the cache, so the direct writes to the store below go
    // unnoticed.
    EXPECT_EQ(SaveData::Magnet(), 0);
    EXPECT_FALSE(SaveData::CompletedTutorial());
    Prefs::setInt("Magnet", 3);
    Prefs::setInt(ZXUtility::ScrambleStringFlip("CompTut"), 1);
    EXPECT_EQ(SaveData::Magnet(), 0);
    EXPECT_FALSE(SaveData::CompletedTutorial());
    Prefs::setInt("CurrentHat", 4);
    EXPECT_EQ(SaveData::CurrentHat(), 4);
    // The setter also replaces the cached false; otherwise the next read would still return it.
    SaveData::SetCompletedTutorial(true);
    EXPECT_TRUE(SaveData::CompletedTutorial());
}

TEST_F(SaveDataTest, TablesIndexedByAStoredLevelStayInBounds) {
    EXPECT_FLOAT_EQ(SaveData::At(SaveData::MagnetLengths, 0), 10.0f);
    EXPECT_EQ(SaveData::At(SaveData::MagnetPrices, 0), 250);
    EXPECT_FLOAT_EQ(SaveData::At(SaveData::MagnetLengths, 5), 30.0f);
    EXPECT_FLOAT_EQ(SaveData::At(SaveData::CoinBoostTimes, 0), 11.0f);
    // A stored level can be any number. Index 400 gives the same 30 as index 5, and a negative
    // index also yields a table entry instead of reading before the start.
    EXPECT_FLOAT_EQ(SaveData::At(SaveData::MagnetLengths, 400), 30.0f);
    EXPECT_FLOAT_EQ(SaveData::At(SaveData::CoinMultiplierLengths, -3), 5.0f);
}

TEST_F(SaveDataTest, ValuesSurviveReopeningTheSqliteStore) {
    // The process id keeps parallel runs apart, and the remove below clears a file left by an
    // earlier run with the same id.
    std::string path =
        (std::filesystem::temp_directory_path() / ("foundation_save_" + std::to_string(::getpid()) + ".db"))
            .string();
    std::filesystem::remove(path);
    ASSERT_TRUE(Prefs::openSqlite(path));
    SaveData::ResetCaches();
    SaveData::SetGems(77);
    // Adding coins is a gain, so it stays in the cache until SaveCoins() puts it in the store.
    SaveData::SetCoins(SaveData::Coins() + 500);
    SaveData::SaveCoins();
    SaveData::SetSensitivity(0.25f);
    SaveData::SetPrevEventDate("Sunday, 27 December 2026Christmas2016");
    SaveData::SaveAll();
    Prefs::close();

    ASSERT_TRUE(Prefs::openSqlite(path));
    // Without this reset the checks could pass from the caches and prove nothing about the file.
    SaveData::ResetCaches();
    EXPECT_EQ(SaveData::Gems(), 77);
    EXPECT_EQ(SaveData::Coins(), 500);
    EXPECT_FLOAT_EQ(SaveData::Sensitivity(), 0.25f);
    EXPECT_EQ(SaveData::PrevEventDate(), "Sunday, 27 December 2026Christmas2016");
    Prefs::close();
    std::filesystem::remove(path);
}

} // namespace
