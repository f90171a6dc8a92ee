/*
 * Exercises a text store addressed by path: a write replaces the earlier text, and a read of an
 * unknown path returns empty text and logs an error.
 */
#include "foundation/zx_file.h"

#include "engine/core/log.h"

#include <gtest/gtest.h>

namespace {

// The store is static, so it is emptied on both sides of a test; a leftover path would make the
// checks for absence fail.
class ZXFileTest : public ::testing::Test {
protected:
    void SetUp() override { ZXFile::Clear(); }
    void TearDown() override { ZXFile::Clear(); }
};

TEST_F(ZXFileTest, SecondWriteReplacesFirstAndPathsCompareExactly) {
    ZXFile::WriteAllText("tempeditorfile_tiles.json", "one");
    ZXFile::WriteAllText("tempeditorfile_tiles.json", "two");
    EXPECT_EQ(ZXFile::ReadAllText("tempeditorfile_tiles.json"), "two");
    EXPECT_TRUE(ZXFile::Exists("tempeditorfile_tiles.json"));
    // Only the letter case differs from the path written above, so a lookup that ignored case
    // would fail here on any platform.
    EXPECT_FALSE(ZXFile::Exists("TempEditorFile_tiles.json"));
    EXPECT_FALSE(ZXFile::Exists("never written"));
}

TEST_F(ZXFileTest, ReadingAMissingPathLogsAndGivesEmpty) {
    engine::LogCapture capture;
    EXPECT_EQ(ZXFile::ReadAllText("missing.json"), "");
    // Exactly one error per failed read, and the line below requires it to name the path.
    EXPECT_EQ(capture.count(engine::LogLevel::Error), 1u);
    EXPECT_TRUE(capture.contains("missing.json"));
}

} // namespace
