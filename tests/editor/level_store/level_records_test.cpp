// The records folder the editor's own level store and the local test server share: names from outside
// stay inside the folder, writes leave no partial file, and a damaged record is reported, left out and
// kept, also when a record of its name is saved.
#include "editor/level_store/level_protocol.h"
#include "editor/level_store/level_records.h"

#include "engine/core/log.h"
#include "engine/data/files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
using namespace levelstore;

namespace {

// Gives each test its own folder in the system's temporary directory, named after the running
// test, so that tests of different names don't see each other's records.
class LevelRecordsTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("tibbet-level-records-" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clears what a run that ended before TearDown left behind; with no such folder this does
        // nothing.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    // Lists the files below a folder as relative paths with forward slashes on any platform. They
    // are sorted because a directory walk has no fixed order.
    std::vector<std::string> filesUnder(const fs::path& folder) {
        std::vector<std::string> out;
        for (const auto& e : fs::recursive_directory_iterator(folder))
            if (e.is_regular_file()) out.push_back(fs::relative(e.path(), folder).generic_string());
        std::sort(out.begin(), out.end());
        return out;
    }
    fs::path dir;
};

TEST_F(LevelRecordsTest, NamesFromOutsideStayInTheFolderAndWritesLeaveNoPartFiles) {
    LevelRecords records((dir / "levels").string());
    for (const char* name : {"../../escape", "/etc/passwd", "..", "a/b", "City 1"})
        EXPECT_EQ(records.add(false, name, "{}"), LevelResult::Success) << name;
    EXPECT_EQ(records.add(false, "", "{}"), LevelResult::BadInput);
    // The walk starts one level above the records folder, so it also sees what climbs out of it.
    // Used raw, "../../escape" under levels/segments would end up directly in dir, and its path
    // would lack the prefix asked for here.
    for (const std::string& f : filesUnder(dir)) {
        // rfind with position 0 matches at the start alone, which makes this a prefix test.
        EXPECT_EQ(f.rfind("levels/segments/", 0), 0u) << f;
        EXPECT_EQ(f.find(".tmp"), std::string::npos) << f;
    }
    const auto list = records.list(false);
    // Five of the six adds count, since the empty name was refused. Stops the test here on a
    // mismatch, because the next line reads the first entry. The list gives back names as they
    // were passed in, not in the form used on disk.
    ASSERT_EQ(list.size(), 5u);
    EXPECT_EQ(list[0].first, "..");
}

TEST_F(LevelRecordsTest, ADamagedRecordIsReportedLeftOutAndKeptWhenItsNameIsSaved) {
    LevelRecords records(dir.string());
    ASSERT_EQ(records.add(true, "A", R"({"Name":"A"})"), LevelResult::Success);
    ASSERT_EQ(records.add(true, "B", R"({"Name":"B"})"), LevelResult::Success);
    // Cuts the record off in the middle of its object. The unnamed stream closes at the end of the
    // statement, so the text is on disk before the request reads it.
    std::ofstream(dir / "tiles" / "B.json") << "{\"n\": \"B\", \"d\": ";
    engine::LogCapture log;
    // %2F decodes to a slash, as in a real form post. One unreadable record doesn't fail the
    // request: A is still in the reply, and B's file is named in damaged.
    const Answer answer = answerRequest(records, parseForm("_f=level%2FloadAll"));
    EXPECT_EQ(answer.damaged, std::vector<std::string>{"tiles/B.json"});
    EXPECT_NE(answer.reply.find("\"A\""), std::string::npos);
    EXPECT_EQ(answer.reply.find("\"B\""), std::string::npos) << answer.reply;
    EXPECT_TRUE(log.contains("cannot be read"));

    // Saving B again keeps the damaged file beside it.
    EXPECT_EQ(answerRequest(records, parseForm("_f=level%2Fadd&n=B&d=%7B%7D&t=1")).reply,
              R"({"fR":{"m":"success"}})");
    EXPECT_TRUE(fs::exists(dir / "tiles" / "B.json.damaged"));
    // Two records, A and the new B: the file with the added .damaged ending is not listed as a
    // third.
    ASSERT_EQ(records.list(true).size(), 2u);
}

TEST_F(LevelRecordsTest, RequestsAnswerTheProtocolsResults) {
    LevelRecords records(dir.string());
    struct Case {
        const char* form;
        const char* result;
    };
    // The order matters, as all cases work on the same folder. S is added and renamed to T, so the
    // second rename finds no S; U then can't take the name T while T exists; once T is deleted,
    // deleting it again finds nothing. A kind of 2 is refused, where 0 and 1 are accepted.
    const Case cases[] = {
        {"_f=level%2Fadd&n=S&d=%7B%7D&t=0", "success"},
        {"_f=level%2Fadd&n=S&d=%7B%7D&t=2", "bad_input"},
        {"_f=level%2Frename&o=S&n=T&t=0", "success"},
        {"_f=level%2Frename&o=S&n=T&t=0", "not_found"},
        {"_f=level%2Fadd&n=U&d=1&t=0", "success"},
        {"_f=level%2Frename&o=U&n=T&t=0", "name_in_use"},
        {"_f=level%2Fdelete&n=T&t=0", "success"},
        {"_f=level%2Fdelete&n=T&t=0", "not_found"},
        {"_f=nothing", "bad_input"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(answer(records, parseForm(c.form)), std::string(R"({"fR":{"m":")") + c.result + "\"}}")
            << c.form;
}

} // namespace
