// Where the data folder is, how it is made, and its one-game lock.
#include "engine/core/app.h"
#include "engine/data/scratch_dir.h"
#include "tests/support/read_only_folder.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <sys/stat.h>
#include <unistd.h>

using engine::App;

namespace {

TEST(DataFolder, FoundFromTheEnvironmentOrTheUserDatabase) {
    struct Case {
        const char* xdg;
        const char* home;
        const char* userDatabase;
        std::optional<std::string> folder;
    };
    const Case cases[] = {
        {"/x/data", "/home/a", "/home/b", "/x/data/tibbet-run"},
        {"relative/data", "/home/a", "/home/b", "/home/a/.local/share/tibbet-run"}, // ignored, as XDG says
        {"", "/home/a", "/home/b", "/home/a/.local/share/tibbet-run"},
        {nullptr, nullptr, "/home/b", "/home/b/.local/share/tibbet-run"},
        {nullptr, "", "", std::nullopt}, // never a shared temporary folder
        {"rel", nullptr, nullptr, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(App::defaultDataFolder(c.xdg, c.home, c.userDatabase), c.folder)
            << (c.xdg ? c.xdg : "-") << " " << (c.home ? c.home : "-");
}

class DataFolderDir : public ::testing::Test {
protected:
    ScratchDir scratch;
    const std::filesystem::path& root = scratch.path();
};

TEST_F(DataFolderDir, MadeOwnerOnlyAndLockedOncePerFolder) {
    const std::filesystem::path folder = root / "made" / "tibbet-run";
    App::setPersistentDataPath(folder.string());
    EXPECT_EQ(App::openDataFolder().status, App::DataFolderStatus::Ok);
    for (const auto& dir : {folder, folder.parent_path()}) {
        struct stat st {};
        ASSERT_EQ(::stat(dir.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0700u) << dir;
    }
    // Another holder of the lock (another process, as far as the lock can tell) is refused.
    std::string error;
    EXPECT_EQ(engine::lockFolder(folder.string(), error), -2);
    EXPECT_EQ(error, "in use");
    int other = engine::lockFolder((root / "made").string(), error);
    EXPECT_GE(other, 0) << error;
    std::string secondError;
    EXPECT_EQ(engine::lockFolder((root / "made").string(), secondError), -2);
    ::close(other);
}

TEST_F(DataFolderDir, ALinkInPlaceOfTheLockFileIsNotFollowed) {
    std::filesystem::create_symlink(root / "elsewhere", root / engine::LOCK_FILE_NAME);
    std::string error;
    EXPECT_EQ(engine::lockFolder(root.string(), error), -1);
    EXPECT_FALSE(std::filesystem::exists(root / "elsewhere"));
}

// A read-only mount: nothing there can be damaged by a second game, so the folder opens without a lock;
// a lock file already there is still locked, so a game playing from it is still seen.
TEST(DataFolder, AReadOnlyFolderOpensForPlay) {
    for (bool hadLockFile : {false, true}) {
        ReadOnlyFolder folder;
        std::string error;
        if (hadLockFile) ::close(engine::lockFolder(folder.path(), error));
        if (!folder.seal()) GTEST_SKIP() << "no read-only folder can be made here";
        App::setPersistentDataPath(folder.path());
        EXPECT_EQ(App::openDataFolder().status,
                  hadLockFile ? App::DataFolderStatus::Ok : App::DataFolderStatus::ReadOnly);
        if (hadLockFile) {
            EXPECT_EQ(engine::lockFolder(folder.path(), error), -2) << error;
        }
    }
}

} // namespace
