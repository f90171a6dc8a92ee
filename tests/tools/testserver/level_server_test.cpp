// The local server's level server: the functions and their result names, the token, the records folder
// (seeded from outside, names mapped so none escapes it).
#include "tests/engine/net/local_server.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <set>

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Talks to the level server by form posts and, in some tests, changes the same records folder
// directly through LevelRecords. The _f field picks the function; a reply carries its outcome
// under fR, with the result name in m and the records in two separate lists, t and s. A posted t
// of "1" works on the first list and "0" on the second, so one name can exist in both. Posts go to
// levelServerUrl() unless a test gives an address of its own.
class LevelServerTest : public LocalServerTest {
protected:
    HttpRequestPtr call(const std::vector<std::pair<std::string, std::string>>& fields,
                        const std::string& address = {}) {
        HttpForm form;
        for (const auto& [k, v] : fields)
            form.add(k, v);
        return fetch(HttpRequestSpec::postForm(address.empty() ? server().levelServerUrl() : address, form));
    }
    // An unreadable reply comes back as text that matches no result name, so the caller's
    // comparison fails and prints the body. A reply without m gives an empty string.
    std::string result(const std::vector<std::pair<std::string, std::string>>& fields) {
        auto r = call(fields);
        const nlohmann::json j = nlohmann::json::parse(r->text(), nullptr, false);
        if (!j.is_object() || !j.contains("fR")) return "unreadable: " + r->text();
        return j["fR"].value("m", "");
    }
    // Expects a reply that is a JSON object; result() is the helper that copes with anything else.
    nlohmann::json loadAll() {
        auto r = call({{"_f", "level/loadAll"}});
        return nlohmann::json::parse(r->text(), nullptr, false)["fR"];
    }
};

TEST_F(LevelServerTest, FunctionsAnswerWithTheirResultNames) {
    struct Step {
        std::vector<std::pair<std::string, std::string>> fields;
        const char* expected;
    };
    // The steps share one server and depend on their order. The first two add "a" to both lists,
    // so renaming the t record to "b" leaves the s record "a" in place for the later delete, and
    // deleting it again finds nothing. The next rename of "a" in t fails for the same reason, as
    // that record is already gone.
    const std::vector<Step> steps = {
        {{{"_f", "level/add"}, {"n", "a"}, {"d", R"({"v":1})"}, {"t", "1"}}, "success"},
        {{{"_f", "level/add"}, {"n", "a"}, {"d", R"({"seg":1})"}, {"t", "0"}}, "success"},
        {{{"_f", "level/add"}, {"n", "a"}, {"d", R"({"v":2})"}, {"t", "1"}}, "success"}, // replaces
        {{{"_f", "level/rename"}, {"o", "a"}, {"n", "b"}, {"t", "1"}}, "success"},
        {{{"_f", "level/rename"}, {"o", "a"}, {"n", "c"}, {"t", "1"}}, "not_found"},
        {{{"_f", "level/add"}, {"n", "c"}, {"d", "{}"}, {"t", "1"}}, "success"},
        {{{"_f", "level/rename"}, {"o", "b"}, {"n", "c"}, {"t", "1"}}, "name_in_use"},
        {{{"_f", "level/delete"}, {"n", "zzz"}, {"t", "1"}}, "not_found"},
        {{{"_f", "level/delete"}, {"n", "a"}, {"t", "0"}}, "success"},
        {{{"_f", "level/delete"}, {"n", "a"}, {"t", "0"}}, "not_found"},
        {{{"_f", "level/add"}, {"n", "x"}, {"d", "{}"}}, "bad_input"},
        {{{"_f", "level/add"}, {"n", "x"}, {"d", "{}"}, {"t", "2"}}, "bad_input"},
        {{{"_f", "level/unknown"}, {"t", "1"}}, "bad_input"},
    };
    for (std::size_t i = 0; i < steps.size(); ++i)
        EXPECT_EQ(result(steps[i].fields), steps[i].expected) << "step " << i;

    const nlohmann::json all = loadAll();
    EXPECT_EQ(all["m"], "success");
    // What remains shows that "b" carries the replaced text with v 2 and that the refused rename
    // onto "c" altered neither record. The values are strings holding JSON text, not nested
    // objects.
    EXPECT_EQ(all["t"], nlohmann::json({{"b", R"({"v":2})"}, {"c", "{}"}}));
    // A list with no records must be an empty object, not null or an array.
    EXPECT_EQ(all["s"], nlohmann::json::object());
}

TEST_F(LevelServerTest, RequestsWithoutTheRightTokenAreRefused) {
    const std::string base = server().baseUrl() + "/kz/api";
    // In turn: no token, a wrong one, the right one with a character added, and the right one
    // under another name. The third would pass if the server compared just the beginning.
    for (const std::string& address :
         {base, base + "?token=wrong", base + "?token=" + std::string(TOKEN) + "x",
          base + "?other=" + std::string(TOKEN)}) {
        // The right token is also posted as a form field, which must not count: it has to be in
        // the address.
        auto r = call({{"_f", "level/add"}, {"n", "a"}, {"d", "{}"}, {"t", "1"}, {"token", TOKEN}}, address);
        EXPECT_EQ(r->status(), 403) << address;
        EXPECT_EQ(r->failure(), HttpFailure::Status);
    }
    // Read through the proper address, to show that the refused adds stored nothing.
    EXPECT_TRUE(loadAll()["t"].empty());
}

TEST_F(LevelServerTest, RecordsSeededInTheFolderAreServed) {
    // A second LevelRecords on the server's own folder. Its first argument chooses the list: true
    // is served under t, false under s.
    testserver::LevelRecords seed(server().config().recordsDir);
    ASSERT_EQ(seed.add(true, "seeded tile", R"({"tile":true})"), testserver::LevelResult::Success);
    ASSERT_EQ(seed.add(false, "seeded segment", R"({"seg":true})"), testserver::LevelResult::Success);
    const nlohmann::json all = loadAll();
    EXPECT_EQ(all["t"]["seeded tile"], R"({"tile":true})");
    EXPECT_EQ(all["s"]["seeded segment"], R"({"seg":true})");
}

TEST_F(LevelServerTest, RecordsChangedInTheFolderBetweenListsAreServedAsTheyNowStand) {
    testserver::LevelRecords seed(server().config().recordsDir);
    ASSERT_EQ(seed.add(true, "kept", "1"), testserver::LevelResult::Success);
    ASSERT_EQ(seed.add(true, "changed", "short"), testserver::LevelResult::Success);
    ASSERT_EQ(seed.add(true, "gone", "3"), testserver::LevelResult::Success);
    // Listing once before the changes matters: the server has now read all three records, so the
    // second list shows that it does not repeat what it saw earlier.
    ASSERT_EQ(loadAll()["t"].size(), 3u);
    // Behind the server's back: one record rewritten, one deleted, one added.
    ASSERT_EQ(seed.add(true, "changed", "a longer text"), testserver::LevelResult::Success);
    ASSERT_EQ(seed.remove(true, "gone"), testserver::LevelResult::Success);
    ASSERT_EQ(seed.add(true, "new", "4"), testserver::LevelResult::Success);
    const nlohmann::json tiles = loadAll()["t"];
    // The extra parentheses keep the macro from splitting its argument at the commas inside the
    // braces.
    EXPECT_EQ(tiles, (nlohmann::json{{"kept", "1"}, {"changed", "a longer text"}, {"new", "4"}}));
}

TEST_F(LevelServerTest, HostileNamesStayInsideTheFolderAndDistinct) {
    // The two long names differ in their last character alone, so cutting them to a length would
    // make them collide. At 300 characters they also exceed the 255 that common file systems allow
    // for a file name.
    const std::vector<std::string> names = {
        "../x", "/etc/passwd", "a\\b",      std::string(300, 'n'),      "%",
        "..",   ".",           "a/../../b", std::string(299, 'n') + "m"};
    for (const std::string& name : names)
        EXPECT_EQ(result({{"_f", "level/add"}, {"n", name}, {"d", "{}"}, {"t", "1"}}), "success") << name;

    // Resolved to its real path, as the files below are, so that a symbolic link on the way to the
    // folder does not upset the comparison.
    const fs::path root = fs::canonical(server().config().recordsDir);
    std::size_t files = 0;
    for (const auto& e : fs::recursive_directory_iterator(root)) {
        if (!e.is_regular_file()) continue;
        ++files;
        const fs::path p = fs::canonical(e.path());
        // A record must be a direct child of the tiles folder; a slash in a name may not create a
        // folder beneath it.
        EXPECT_EQ(p.parent_path(), root / "tiles") << p;
    }
    // As many files as names means that no two names were mapped to one file.
    EXPECT_EQ(files, names.size());

    const nlohmann::json tiles = loadAll()["t"];
    std::set<std::string> served;
    for (const auto& [name, data] : tiles.items())
        served.insert(name);
    // The mapping has to be reversible: the list gives back the names as they were posted, not as
    // they are stored.
    EXPECT_EQ(served, std::set<std::string>(names.begin(), names.end()));
}

} // namespace
