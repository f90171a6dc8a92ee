/*
 * Covers the typed preference wrappers and the shared static facade on top of the engine's
 * key-value store. The tests plant raw values in the store or read them back from it, so they pin
 * down the stored text as well as what the wrappers return. List wrappers save through change
 * events when autosave is on, object wrappers go through JSON, and the facade detects values
 * changed behind its back. The store is global, and the fixture replaces it with a memory store
 * around each test.
 */
#include "foundation/zx_prefs.h"
#include "foundation/zx_shared_prefs.h"

#include "engine/core/log.h"
#include "engine/prefs/prefs.h"

#include <gtest/gtest.h>

using engine::Prefs;

namespace {

class ZXPrefsTest : public ::testing::Test {
protected:
    // Works in memory so the tests neither read nor change preferences kept on the machine.
    void SetUp() override { Prefs::useMemory(); }
    void TearDown() override { Prefs::useMemory(); }
};

TEST_F(ZXPrefsTest, BoolIsTrueOnlyForOne) {
    Prefs::setInt("flag", 1);
    EXPECT_TRUE(ZXPrefBool("flag", false).Value());
    // 2 is stored while the default is true, so the false result shows that the number was read
    // and not treated as merely non-zero. The default counts only when the key is absent.
    Prefs::setInt("flag", 2);
    EXPECT_FALSE(ZXPrefBool("flag", true).Value());
    EXPECT_TRUE(ZXPrefBool("absent", true).Value());
}

TEST_F(ZXPrefsTest, ASetBeforeTheFirstReadStoresTheNewValue) {
    Prefs::setInt("n", 7);
    ZXPrefInt pref("n", 0);
    // Nothing has read the pref yet and the store still holds 7. The set must not be lost to a
    // later first load, so both the store and Value() have to give 9.
    pref.SetValue(9);
    EXPECT_EQ(Prefs::getInt("n"), 9);
    EXPECT_EQ(pref.Value(), 9);
    ZXPrefString text("s", "d");
    EXPECT_EQ(text.Value(), "d");
    text.SetValue("e");
    EXPECT_EQ(Prefs::getString("s"), "e");
}

TEST_F(ZXPrefsTest, ConstructorsLogKeyAndDefault) {
    engine::LogCapture capture;
    ZXPrefBool b("ZXNotificationMute", false);
    ZXPrefListClean<int> l("ZXNotificationIDs", false);
    EXPECT_TRUE(capture.contains("ZXPrefBool: ZXNotificationMute\nDefault:False"));
    EXPECT_TRUE(capture.contains("ZXPrefList Create:ZXNotificationIDs"));
}

TEST_F(ZXPrefsTest, UnreadableListGivesEmptyListAndOneWarningWithoutRewriting) {
    Prefs::setString("ids", "not json");
    engine::LogCapture capture;
    ZXPrefListClean<int> pref("ids", true);
    // Unreadable text yields an empty list, not a null one, so callers can use it directly.
    EXPECT_EQ(pref.Value()->Count(), 0u);
    EXPECT_EQ(capture.count(engine::LogLevel::Warning), 1u);
    EXPECT_TRUE(capture.contains("SetUpPref:\"ids\" of type"));
    // Even with autosave on, the unreadable text stays in the store; replacing it with an empty
    // list would destroy data that might still be recovered.
    EXPECT_EQ(Prefs::getString("ids"), "not json");
}

TEST_F(ZXPrefsTest, AutosaveWritesEveryChangeOnlyWhenOn) {
    Prefs::setString("on", "[1,2,3]");
    Prefs::setString("off", "[1,2,3]");
    ZXPrefListClean<int> on("on", true);
    ZXPrefListDirty<int> off("off", false);
    // Both lists begin as [1,2,3] and lose the element at index 0. Only the autosaving one reaches
    // the store at once; the other needs SaveData.
    on.Value()->RemoveAt(0);
    off.Value()->RemoveAt(0);
    EXPECT_EQ(Prefs::getString("on"), "[2,3]");
    EXPECT_EQ(Prefs::getString("off"), "[1,2,3]");
    off.SaveData();
    EXPECT_EQ(Prefs::getString("off"), "[2,3]");
    // A new list replaces the old one, and the old one no longer saves.
    auto old = on.Value();
    // SetValue has to move the save hook to the new list. If the old list kept it, the Add(5)
    // below would overwrite "[9]" with the discarded data.
    on.SetValue(std::make_shared<EventList<int>>(std::vector<int>{9}));
    old->Add(5);
    EXPECT_EQ(Prefs::getString("on"), "[9]");
    on.Value()->Add(4);
    EXPECT_EQ(Prefs::getString("on"), "[9,4]");
}

struct Record {
    int a = 0;
    std::string b;
};
void to_json(nlohmann::json& j, const Record& r) {
    j = nlohmann::json{{"a", r.a}, {"b", r.b}};
}
// Uses at(), which throws when a field is missing, so an incomplete object is never accepted half
// filled.
void from_json(const nlohmann::json& j, Record& r) {
    j.at("a").get_to(r.a);
    j.at("b").get_to(r.b);
}

TEST_F(ZXPrefsTest, ObjectsRoundTripAndSettingTheHeldObjectWritesNothing) {
    ZXPrefCClean<Record> pref("rec", std::make_shared<Record>());
    auto r = std::make_shared<Record>(Record{3, "x"});
    pref.SetValue(r);
    // A second wrapper on the same key with a null default: a non-null value can only have come
    // from the stored JSON.
    ZXPrefCDirty<Record> back("rec", nullptr);
    ASSERT_TRUE(back.Value());
    EXPECT_EQ(back.Value()->b, "x");
    // The key is deleted so that a write would be visible. Setting the pointer already held must
    // not bring it back.
    Prefs::deleteKey("rec");
    pref.SetValue(r);
    EXPECT_FALSE(Prefs::hasKey("rec"));
    EXPECT_TRUE(SamePrefValue<ZXPrefC<Record>>(nullptr, nullptr));
    EXPECT_FALSE(SamePrefValue<ZXPrefC<Record>>(&pref, nullptr));
}

TEST_F(ZXPrefsTest, SharedFacadeSecureFormsAndIntArrays) {
    using ZXSharedScripts::Prefs;
    Prefs::SetString("s", "hello");
    EXPECT_EQ(Prefs::GetString("s", "d"), "hello");
    // Writes under the facade, straight to the engine's store. The facade notices that the text is
    // not what it saved and falls back to the default "d".
    engine::Prefs::setString("s", "tampered");
    EXPECT_EQ(Prefs::GetString("s", "d"), "d");
    Prefs::SetInt("i", 5);
    EXPECT_EQ(Prefs::GetInt("i"), 5);
    // Counts the two facade writes since the last Save; the raw engine write is not included.
    EXPECT_EQ(Prefs::KeysSaved(), 2);
    Prefs::Save();
    EXPECT_EQ(Prefs::KeysSaved(), 0);

    engine::DateTime when{2026, 12, 27, 10, 5, 9};
    Prefs::SetDateTimeSecure("t", when);
    EXPECT_EQ(Prefs::GetDateTimeSecure("t"), when);
    EXPECT_EQ(Prefs::GetDateTimeSecure("none").year, 1);

    std::vector<int> items{1, 2, 3};
    Prefs::SaveIntArray("arr", &items);
    // Each number is followed by a comma, the last one too, so the loader must not turn the empty
    // tail into an extra element.
    EXPECT_EQ(engine::Prefs::getString("arr"), "1,2,3,");
    EXPECT_EQ(Prefs::LoadIntArray("arr"), items);
    std::vector<int> empty;
    Prefs::SaveIntArray("e", &empty);
    EXPECT_EQ(engine::Prefs::getString("e", "x"), "");
    EXPECT_TRUE(Prefs::LoadIntArray("e").empty());
    engine::Prefs::setString("bad", "1,x,3");
    // An entry that does not parse is skipped, and the numbers around it are kept in order.
    EXPECT_EQ(Prefs::LoadIntArray("bad"), (std::vector<int>{1, 3}));
}

} // namespace
