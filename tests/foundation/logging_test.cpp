/*
 * Checks the logging front ends and the file helpers beneath them. The log tests put a LogCapture
 * in place before they call anything, then compare the level and text of what arrived, or look for
 * parts of it. The file tests work in a folder of their own that is removed before and after each
 * one, and read files back to see what was really written.
 */
#include "foundation/editor_debug.h"
#include "foundation/file_logger.h"
#include "foundation/io_utilities.h"
#include "foundation/zx_debug.h"

#include "engine/core/log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

namespace {

using engine::LogLevel;

TEST(LogFacades, ExactLines) {
    // Four of the calls below leave no line here: LogAssertion, ZXDebug::Log, LogNetworkAction
    // with false, and LogToFile, which still returns true. The exact count of five lines would
    // show if one of them began to write.
    engine::LogCapture capture;
    EditorDebug::Log("pauses = {0}", 3);
    EditorDebug::LogWarning("w");
    EditorDebug::LogError("e {0}", "x");
    EditorDebug::LogAssertion("dropped {0}", 1);
    ZXDebug::Log("silent");
    ZXDebug::LogNetworkAction("x", false);
    ZXDebug::LogNetworkAction("x", true);
    EXPECT_TRUE(FileLogger::LogErrorToFile("f {0}", 2));
    EXPECT_TRUE(FileLogger::LogToFile(FileLogger::FileLoggerClassification::LOG, "p", "gone {0}", 1));
    struct Line {
        LogLevel level;
        const char* text;
    };
    const Line want[] = {{LogLevel::Info, "pauses = 3"},
                         {LogLevel::Warning, "w"},
                         {LogLevel::Error, "e x"},
                         {LogLevel::Warning, "[Network]x"},
                         {LogLevel::Error, "f 2"}};
    // An ASSERT, because the loop below indexes the messages by the expected count and would run
    // past a shorter list.
    ASSERT_EQ(capture.messages().size(), std::size(want));
    for (size_t i = 0; i < std::size(want); ++i) {
        EXPECT_EQ(capture.messages()[i].level, want[i].level);
        EXPECT_EQ(capture.messages()[i].text, want[i].text);
    }
}

TEST(LogFacades, DumpExceptionReportsInnerOnlyWhenThereIsOne) {
    engine::LogCapture capture;
    ZXDebug::DumpException(std::runtime_error("outer"));
    EXPECT_TRUE(capture.contains("--------- Outer Exception Data ---------"));
    EXPECT_FALSE(capture.contains("Inner Exception"));
    // The text of the outer exception is expected twice in a row, followed by the readable type
    // name.
    EXPECT_TRUE(capture.contains("Message: outer\nMessage: outer\nException Type: std::runtime_error"));
    // Drops the first dump, so the checks below can only match the second.
    capture.clear();
    try {
        try {
            throw std::logic_error("cause");
        } catch (...) {
            // Has to be called inside the handler: it takes the exception being handled, "cause",
            // as the inner one of "effect".
            std::throw_with_nested(std::runtime_error("effect"));
        }
    } catch (const std::exception& e) {
        ZXDebug::DumpException(e);
    }
    EXPECT_TRUE(capture.contains("--------- Inner Exception Data ---------"));
    EXPECT_TRUE(capture.contains("Message: cause"));
}

TEST(LogFacades, LogFileNameIsFixedForTheRun) {
    std::string first = FileLogger::LogFileName();
    EXPECT_EQ(FileLogger::LogFileName(), first);
    // rfind with position 0 tests for a prefix: it matches only at the start of the name.
    EXPECT_EQ(first.rfind("Log ", 0), 0u);
    EXPECT_EQ(std::filesystem::path(FileLogger::LogDirectory()).filename(), "Logs");
}

class IOUtilitiesTest : public ::testing::Test {
protected:
    // Only clears the folder and does not create it, so the helpers under test have to make
    // missing folders themselves. The test's name in the path keeps the tests apart.
    void SetUp() override {
        root = std::filesystem::temp_directory_path() /
               ("foundation_io_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(root);
    }
    void TearDown() override { std::filesystem::remove_all(root); }
    std::string at(const char* rel) const { return (root / rel).string(); }
    static std::string read(const std::string& p) {
        std::string t;
        IOUtilities::GetDataAtPath(p, t);
        return t;
    }
    std::filesystem::path root;
};

TEST_F(IOUtilitiesTest, WriteWithoutOverwritePicksTheNextFreeCopyName) {
    ASSERT_TRUE(IOUtilities::CreateDataAtPath(at("a/b.txt"), "one", true)); // creates the folder
    ASSERT_TRUE(IOUtilities::CreateDataAtPath(at("a/b - Copy (0).txt"), "zero", true));
    // With overwrite off, the taken name b.txt is left alone. Copy (0) exists as well, so the text
    // goes to Copy (1).
    ASSERT_TRUE(IOUtilities::CreateDataAtPath(at("a/b.txt"), "two", false));
    EXPECT_EQ(read(at("a/b.txt")), "one");
    EXPECT_EQ(read(at("a/b - Copy (1).txt")), "two");
}

TEST_F(IOUtilitiesTest, TextIsUtf8UnlessAsciiIsAsked) {
    IOUtilities::CreateDataAtPath(at("u.txt"), "caf\xc3\xa9", true);
    EXPECT_EQ(read(at("u.txt")), "caf\xc3\xa9");
    IOUtilities::CreateDataAtPath(at("a.txt"), "caf\xc3\xa9!", IOUtilities::TextEncoding::ASCII, true);
    // The accented letter is two bytes in UTF-8 but one character, so it becomes one question
    // mark, not two.
    EXPECT_EQ(read(at("a.txt")), "caf?!");
}

TEST_F(IOUtilitiesTest, AppendNeedsTheFileUnlessToldToCreate) {
    engine::LogCapture capture;
    EXPECT_FALSE(IOUtilities::AppendToFileAtPath(at("log.txt"), "x", false));
    // A refused append must not leave an empty file behind.
    EXPECT_FALSE(IOUtilities::DoesFileExist(at("log.txt")));
    EXPECT_TRUE(capture.contains("FAILED - AppendToFileAtPath: "));
    EXPECT_TRUE(IOUtilities::AppendToFileAtPath(at("log.txt"), "x", true));
    EXPECT_TRUE(IOUtilities::AppendToFileAtPath(at("log.txt"), "y", false));
    EXPECT_EQ(read(at("log.txt")), "xy");
    EXPECT_TRUE(
        IOUtilities::AppendToLog(FileLogger::FileLoggerClassification::WARNING, at("log.txt"), "msg", false));
    std::string text = read(at("log.txt"));
    // The log entry is appended after "xy" from the steps above, so it starts at offset 2;
    // "(WARNING) " is 10 characters long.
    EXPECT_EQ(text.substr(2, 10), "(WARNING) ");
    EXPECT_NE(text.find(" - msg\n"), std::string::npos);
}

TEST_F(IOUtilitiesTest, DeletionByAge) {
    // A folder that does not exist is accepted: the call only has to return without throwing.
    IOUtilities::DeleteDirectoryDataOlderThanTimeSpan(at("missing"), std::chrono::seconds(0), true);
    IOUtilities::CreateDataAtPath(at("d/old.txt"), "x", true);
    IOUtilities::CreateDataAtPath(at("d/new.txt"), "x", true);
    // Sets the write time back 30 days, past the limit of 24 days used below, while new.txt keeps
    // its fresh time.
    std::filesystem::last_write_time(at("d/old.txt"), std::filesystem::file_time_type::clock::now() -
                                                          std::chrono::hours(24 * 30));
    IOUtilities::DeleteDirectoryDataOlderThanTimeSpan(at("d"), std::chrono::hours(24 * 24), false);
    EXPECT_FALSE(IOUtilities::DoesFileExist(at("d/old.txt")));
    EXPECT_TRUE(IOUtilities::DoesFileExist(at("d/new.txt")));
    // The file is younger than an hour, so it is kept and the result is false.
    EXPECT_FALSE(IOUtilities::DeleteDataOlderThanTimeSpan(at("d/new.txt"), std::chrono::hours(1)));
}

} // namespace
