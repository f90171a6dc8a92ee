// Whole-file reads and writes, appends, folders, listing and times, with their failures; and a writer
// killed in the middle of an atomic replace.
#include "engine/data/files.h"

#include "engine/core/app.h"
#include "engine/core/log.h"
#include "scratch_dir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using engine::Bytes;
using engine::Files;
using engine::WriteMode;

namespace {

// GoogleTest builds a new fixture object for each test, so each one works in a ScratchDir of its
// own.
class FilesTest : public ::testing::Test {
protected:
    // Many of these tests cause failures on purpose, and their warnings would fill the test
    // output.
    void SetUp() override { engine::Log::setConsoleEnabled(false); }
    ScratchDir dir;
};

} // namespace

TEST_F(FilesTest, WritesCreateParentsAndReadBackExactly) {
    // Holds a line feed, a CRLF, a NUL and a byte that is not valid UTF-8, so any text conversion
    // or stop at a NUL would show. It is joined from pieces because a single literal would end at
    // the NUL when turned into a string.
    const std::string text = std::string("line one\nline two\r\n") + '\0' + "\xFF after a NUL";
    const Bytes bytes(text.begin(), text.end());
    for (WriteMode mode : {WriteMode::Atomic, WriteMode::InPlace}) {
        SCOPED_TRACE(mode == WriteMode::Atomic ? "atomic" : "in place");
        const std::string path = dir.file(mode == WriteMode::Atomic ? "a/b/text" : "c/d/text");
        // The longer text goes first: an in-place write that did not cut the file would leave its
        // tail behind the shorter one.
        ASSERT_TRUE(Files::writeText(path, "an older, longer content than the next one", mode));
        ASSERT_TRUE(Files::writeText(path, text, mode));
        EXPECT_EQ(Files::readText(path), text);
        ASSERT_TRUE(Files::writeBytes(path, bytes, mode));
        EXPECT_EQ(Files::readBytes(path), bytes);
        ASSERT_TRUE(Files::writeBytes(path, Bytes{}, mode));
        // An empty file is a successful read of no bytes, which differs from the missing value
        // that a failed read gives.
        EXPECT_EQ(Files::readBytes(path), Bytes{});
    }
}

TEST_F(FilesTest, AtomicReplaceKeepsPermissionsAndLeavesNoTemporaryFile) {
    const std::string path = dir.file("settings");
    ASSERT_TRUE(Files::writeText(path, "old"));
    // An atomic replace puts a new file in the old one's place, so the mode has to be carried
    // over; otherwise a private file could become readable by others.
    ASSERT_EQ(chmod(path.c_str(), 0600), 0);
    ASSERT_TRUE(Files::writeText(path, "new"));
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    const auto entries = Files::list(dir.str());
    ASSERT_TRUE(entries);
    // One entry means that the temporary file used for the replace is gone.
    ASSERT_EQ(entries->size(), 1u);
    EXPECT_EQ((*entries)[0].name, "settings");
}

TEST_F(FilesTest, FailuresAreReportedNotThrown) {
    const std::string missing = dir.file("missing");
    fs::create_directory(dir.path() / "folder");
    fs::create_directory(dir.path() / "full");
    { std::ofstream(dir.file("full/x")) << "x"; }
    { std::ofstream(dir.file("plain")) << "x"; }

    // run returns whether the operation succeeded and passes its argument on as the place for the
    // reason, so the same case can be tried with and without one.
    struct Case {
        const char* what;
        std::function<bool(std::string*)> run;
    };
    const Case cases[] = {
        {"read missing", [&](std::string* e) { return Files::readText(missing, e).has_value(); }},
        {"read bytes of a folder",
         [&](std::string* e) { return Files::readBytes(dir.file("folder"), e).has_value(); }},
        {"write over a folder",
         [&](std::string* e) { return Files::writeText(dir.file("folder"), "x", WriteMode::Atomic, e); }},
        {"write below a file",
         [&](std::string* e) { return Files::writeText(dir.file("plain/x"), "x", WriteMode::Atomic, e); }},
        {"append without create", [&](std::string* e) { return Files::appendText(missing, "x", false, e); }},
        {"delete missing", [&](std::string* e) { return Files::removeFile(missing, e); }},
        {"delete a folder as a file",
         [&](std::string* e) { return Files::removeFile(dir.file("folder"), e); }},
        {"delete a non-empty folder",
         [&](std::string* e) { return Files::removeFolder(dir.file("full"), e); }},
        {"folder where a file is",
         [&](std::string* e) { return Files::createFolders(dir.file("plain"), e); }},
        {"list missing", [&](std::string* e) { return Files::list(missing, e).has_value(); }},
        {"times of missing", [&](std::string* e) { return Files::creationTime(missing, e).has_value(); }},
        {"data file outside", [&](std::string* e) { return Files::dataFile("../elsewhere", e).has_value(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        engine::LogCapture quiet;
        EXPECT_FALSE(c.run(&error));
        EXPECT_FALSE(error.empty());
        EXPECT_TRUE(quiet.messages().empty()) << "a caller that takes the reason gets no log line";

        engine::LogCapture logged;
        // With no place for the reason, the failure is logged instead, as exactly one warning. The
        // failed call before this one must not change what this one meets.
        EXPECT_FALSE(c.run(nullptr));
        EXPECT_EQ(logged.count(engine::LogLevel::Warning), 1u);
    }
    // The append that was told not to create its file must not have left one behind.
    EXPECT_FALSE(Files::exists(missing));
    EXPECT_TRUE(Files::fileExists(dir.file("full/x")));
    EXPECT_TRUE(Files::folderExists(dir.file("full")));
    EXPECT_FALSE(Files::fileExists(dir.file("full")));
}

TEST_F(FilesTest, FoldersAreMadeListedAndRemoved) {
    ASSERT_TRUE(Files::createFolders(dir.file("HouseAds/deep/er")));
    // Making folders that already exist counts as success, so callers need not check first.
    ASSERT_TRUE(Files::createFolders(dir.file("HouseAds/deep/er")));
    ASSERT_TRUE(Files::writeText(dir.file("HouseAds/b.png"), "b"));
    ASSERT_TRUE(Files::writeText(dir.file("HouseAds/a.xml"), "a"));

    const auto entries = Files::list(dir.file("HouseAds"));
    ASSERT_TRUE(entries);
    // The listing is sorted by name with files and folders mixed, and it does not go down: "er"
    // inside "deep" is not among the three.
    ASSERT_EQ(entries->size(), 3u);
    EXPECT_EQ((*entries)[0].name, "a.xml");
    EXPECT_EQ((*entries)[1].name, "b.png");
    EXPECT_EQ((*entries)[2].name, "deep");
    EXPECT_FALSE((*entries)[0].isFolder);
    EXPECT_TRUE((*entries)[2].isFolder);
    // The entry's path starts with the folder as the caller gave it, so it can be passed straight
    // to the other calls.
    EXPECT_EQ((*entries)[1].path, dir.file("HouseAds/b.png"));

    // Works because "er" is empty; a folder with content is refused.
    EXPECT_TRUE(Files::removeFolder(dir.file("HouseAds/deep/er")));
    EXPECT_TRUE(Files::removeFile(dir.file("HouseAds/a.xml")));
    EXPECT_FALSE(Files::exists(dir.file("HouseAds/deep/er")));
    EXPECT_FALSE(Files::exists(dir.file("HouseAds/a.xml")));
}

TEST_F(FilesTest, DataFileStaysInTheDataFolder) {
    // This path is process-wide, so it is set again at the end of the test and later tests do not
    // point into a deleted scratch folder.
    engine::App::setPersistentDataPath(dir.str());
    EXPECT_EQ(Files::dataFile("HouseAds/advertCache.xml"), dir.file("HouseAds/advertCache.xml"));
    // The first ".." cancels HouseAds and the second leaves the data folder, so there is no
    // result.
    EXPECT_FALSE(Files::dataFile("HouseAds/../../x"));
    engine::App::setPersistentDataPath("");
}

TEST_F(FilesTest, AppendsFromThreadsNeverInterleave) {
    // The Logs folder does not exist yet, so the threads also race to create it.
    const std::string path = dir.file("Logs/log.txt");
    constexpr int THREADS = 4;
    constexpr int LINES = 200;
    std::vector<std::thread> threads;
    for (int t = 0; t < THREADS; ++t)
        threads.emplace_back([&, t] {
            // Each thread repeats one letter, 'a' to 'd', so a line made of two appends shows up
            // as a wrong length or as a second letter.
            const std::string line = std::string(1000, static_cast<char>('a' + t)) + "\n";
            for (int i = 0; i < LINES; ++i)
                Files::appendText(path, line);
        });
    for (auto& t : threads)
        t.join();

    std::ifstream in(path);
    std::string line;
    int count = 0;
    while (std::getline(in, line)) {
        ++count;
        ASSERT_EQ(line.size(), 1000u);
        ASSERT_EQ(line.find_first_not_of(line[0]), std::string::npos) << "torn line " << count;
    }
    // 4 threads with 200 lines each: 800 lines, so a lost append is noticed as well as a torn one.
    EXPECT_EQ(count, THREADS * LINES);
}

TEST_F(FilesTest, CreationTimeIsBirthOrElseModification) {
    const std::string path = dir.file("old.log");
    // The 5 seconds on either side allow for file times that are coarser than the system clock or
    // slightly off from it.
    const auto before = std::chrono::system_clock::now() - std::chrono::seconds(5);
    ASSERT_TRUE(Files::writeText(path, "x"));
    const auto after = std::chrono::system_clock::now() + std::chrono::seconds(5);

    // Move the modification time far back; a recorded birth time must not follow it.
    const struct timespec times[2] = {{946684800, 0}, {946684800, 0}}; // 2000-01-01
    // This call sets the access and modification times; it cannot set a birth time.
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    const auto y2000 = std::chrono::system_clock::from_time_t(946684800);
    EXPECT_EQ(Files::modificationTime(path), y2000);

    const auto created = Files::creationTime(path);
    ASSERT_TRUE(created);
    const bool birthRecorded = *created >= before && *created <= after;
    // Not every file system records a birth time. Where it does, the time lies in the window
    // around the write; where it does not, the answer must be the modification time just set.
    EXPECT_TRUE(birthRecorded || *created == y2000);
}

namespace {

// The bodies are made once, before any writer starts: a writer busy generating its data between writes
// would almost never be killed in the middle of one.
const std::vector<Bytes>& bodies() {
    // Built on the first call and then kept, so that call has to come before the fork for the
    // children to inherit the finished data.
    static const std::vector<Bytes> made = [] {
        std::vector<Bytes> out(4, Bytes(512 * 1024));
        for (size_t i = 0; i < out.size(); ++i) {
            // Seeded with the index, so the content is the same in every run and neighbouring
            // bodies differ.
            std::mt19937 gen(static_cast<uint32_t>(i));
            for (auto& b : out[i])
                b = static_cast<uint8_t>(gen());
        }
        return out;
    }();
    return made;
}

// Version n of the file: a header naming n, then a body that differs from the versions next to it, long
// enough that writing it takes many pages.
Bytes version(uint32_t n) {
    // n modulo 4 picks the body: 1000001 takes body 1 and 1000002 body 2, so a mix of two
    // successive versions matches neither.
    Bytes out = bodies()[n % bodies().size()];
    // The number overwrites the first four bytes of the copy, so a reader can tell from the file
    // alone which version to compare it with.
    std::memcpy(out.data(), &n, sizeof n);
    return out;
}

// Runs in the forked child until it is killed. A number is reported only after its write returned
// success, so the file must hold at least the last version reported. _exit leaves at once, without
// running the exit handlers and buffered output copied from the parent; its codes 3 and 4 tell a
// failed replace from a failed report.
[[noreturn]] void keepReplacing(const std::string& path, uint32_t first, int reportFd) {
    engine::Log::setConsoleEnabled(false);
    for (uint32_t n = first;; ++n) {
        if (!Files::writeBytes(path, version(n))) _exit(3);
        if (write(reportFd, &n, sizeof n) != sizeof n) _exit(4);
    }
}

} // namespace

TEST_F(FilesTest, ReplaceThatCannotFinishLeavesTheOldFileWhole) {
    // A child whose files may not grow past 4 KB: its replace by a 64 KB file must fail, and a writer that
    // wrote in place would leave the old file cut. Deterministic where the kill test below is timing.
    const std::string path = dir.file("save.xml");
    const std::string old(1000, 'o');
    ASSERT_TRUE(Files::writeText(path, old));
    // The size limit cannot be lifted again once set, so it is put on a child and not on the test
    // process.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // By default this signal ends a process that goes past the limit; when ignored, the write
        // fails with an error that Files can report.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{4096, 4096};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(2);
        engine::Log::setConsoleEnabled(false);
        // The result is turned round: a replace that claims success exits with 1, and the expected
        // failure with 0.
        _exit(Files::writeText(path, std::string(64 * 1024, 'n')) ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // A child ended by a signal has no exit code, so this must hold before the code is read.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the replace reported success (1) or could not be limited (2)";
    EXPECT_EQ(Files::readText(path), old);
    for (const auto& entry : fs::directory_iterator(dir.path()))
        EXPECT_EQ(entry.path().filename(), "save.xml") << "a temporary file was left behind";
}

TEST_F(FilesTest, WriterKilledMidReplaceLeavesAWholeFile) {
    (void)bodies();
    const std::string path = dir.file("cache/advertCache.xml");
    ASSERT_TRUE(Files::writeBytes(path, version(0)));
    // The fixed seed repeats the same delays in each run, though the exact point of each kill
    // still depends on scheduling.
    std::mt19937 rng(1227);
    std::uniform_int_distribution<int> delayUs(500, 20000);

    // The version the file held when the round began; 0 is the one written above.
    uint32_t previous = 0;
    for (uint32_t round = 0; round < 25; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        // Rounds start at 1000000, 2000000 and so on, far enough apart that a version found in the
        // file also tells which round wrote it.
        const uint32_t first = (round + 1) * 1000000;
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            keepReplacing(path, first, fds[1]);
        }
        // The parent must close its copy of the write end: while it is open, the read loop below
        // would wait forever instead of reaching the end of the pipe.
        close(fds[1]);
        usleep(static_cast<useconds_t>(delayUs(rng)));
        kill(child, SIGKILL);
        int status = 0;
        // Once the child has been collected, neither the file nor the pipe can change any more.
        // The reports written before the kill are still waiting in the pipe.
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "writer stopped by itself with " << WEXITSTATUS(status);
        // 0 stands for no report, since no round uses that number. If the last report was 1000001,
        // the file may hold that version or 1000002, whose replace may have landed just before its
        // report.
        uint32_t n = 0, lastReported = 0;
        while (read(fds[0], &n, sizeof n) == sizeof n)
            lastReported = n;
        close(fds[0]);

        const auto found = Files::readBytes(path);
        ASSERT_TRUE(found);
        // All versions have the same size, 512 KB, so a different size means a file that was cut
        // short.
        ASSERT_EQ(found->size(), version(0).size()) << "torn file";
        uint32_t foundVersion = 0;
        std::memcpy(&foundVersion, found->data(), sizeof foundVersion);
        // Rebuilds the version named in the header and compares every byte, so a new header over
        // an older body is caught too.
        ASSERT_TRUE(*found == version(foundVersion)) << "mixed content in version " << foundVersion;
        // The write in flight when the kill came may or may not have landed.
        if (lastReported == 0)
            ASSERT_TRUE(foundVersion == previous || foundVersion == first) << foundVersion;
        else
            ASSERT_TRUE(foundVersion == lastReported || foundVersion == lastReported + 1)
                << "found " << foundVersion << ", last reported " << lastReported;
        // A writer killed before its first report may leave this version in place, so the next
        // round has to accept it.
        previous = foundVersion;
    }
}
