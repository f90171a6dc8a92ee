// Reading a named file from outside: a regular file up to a limit, and nothing else, never blocking.
#include "engine/data/regular_file.h"

#include "scratch_dir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

using engine::readRegularFile;
using engine::RegularFile;
using Status = RegularFile::Status;

namespace {

std::string writeFile(const ScratchDir& dir, const std::string& name, const std::string& text) {
    std::ofstream(dir.file(name), std::ios::binary) << text;
    return dir.file(name);
}

TEST(RegularFileTest, ReadsRegularFilesUpToTheLimitAndRefusesTheRest) {
    ScratchDir dir;
    ASSERT_EQ(::mkfifo(dir.file("fifo").c_str(), 0600), 0);
    ::mkdir(dir.file("folder").c_str(), 0700);
    struct Case {
        const char* name;
        std::string path;
        size_t limit;
        Status status;
        std::string text;
        const char* said; // in the error line
    };
    const Case cases[] = {
        {"a small file", writeFile(dir, "a.json", "{\"a\":1}"), 64, Status::Ok, "{\"a\":1}", ""},
        {"an empty file", writeFile(dir, "empty", ""), 64, Status::Ok, "", ""},
        {"exactly the limit", writeFile(dir, "eight", "12345678"), 8, Status::Ok, "12345678", ""},
        {"one byte over", writeFile(dir, "nine", "123456789"), 8, Status::TooLarge, "",
         "larger than 8 bytes"},
        {"missing", dir.file("none"), 64, Status::Missing, "", "does not exist"},
        {"a folder", dir.file("folder"), 64, Status::NotRegular, "", "is a folder, not a regular file"},
        // Opened for reading without a writer, a FIFO blocks for ever; read, it never ends.
        {"a FIFO", dir.file("fifo"), 64, Status::NotRegular, "", "is a FIFO"},
        {"an endless device", "/dev/zero", 1 << 20, Status::NotRegular, "", "is a character device"},
        {"below a file", dir.file("a.json") + "/x", 64, Status::Failed, "", "cannot read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RegularFile r = readRegularFile(c.path, c.limit);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.text, c.text);
        if (c.status != Status::Ok) {
            EXPECT_NE(r.error.find(c.path), std::string::npos) << r.error;
            EXPECT_NE(r.error.find(c.said), std::string::npos) << r.error;
        }
    }
}

TEST(RegularFileTest, AFileThatSaysItIsEmptyIsStillHeldToTheLimit) {
    // Files under /proc report a size of 0 and then give text: the limit counts what is read.
    if (::access("/proc/self/maps", R_OK) != 0) GTEST_SKIP() << "no /proc here";
    EXPECT_EQ(readRegularFile("/proc/self/maps", 16).status, Status::TooLarge);
    EXPECT_EQ(readRegularFile("/proc/self/maps", 1 << 24).status, Status::Ok);
}

TEST(RegularFileTest, LimitsReadAsTheyAreWritten) {
    EXPECT_EQ(engine::sizeText(1 << 20), "1 MiB");
    EXPECT_EQ(engine::sizeText(64 << 10), "64 KiB");
    EXPECT_EQ(engine::sizeText(500), "500 bytes");
}

} // namespace
