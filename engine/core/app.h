// The running application: product name, version, the persistent data folder, quitting, and what the
// device reports of itself.
#pragma once

#include <optional>
#include <string>

namespace engine {

class App {
public:
    static const std::string& productName(); // "Tibbet Run"
    static const std::string& version();

    // The data folder: --data-dir, else $XDG_DATA_HOME/tibbet-run (an absolute one), else
    // ~/.local/share/tibbet-run with the home folder from $HOME or the user database. Created, owner-only,
    // on first use. Empty when there is no home folder (openDataFolder says so).
    static const std::string& persistentDataPath();
    static void setPersistentDataPath(const std::string& path);

    // The default data folder from these inputs (each may be null); none when there is no home folder.
    static std::optional<std::string> defaultDataFolder(const char* xdgDataHome, const char* home,
                                                        const char* userDatabaseHome);

    // One game per data folder: finds and creates the folder and takes its lock for the life of the
    // process. The message says what went wrong, for the player. ReadOnly: the folder takes no write and
    // holds no lock file, so the game may play on from what it holds (the store says it cannot save).
    enum class DataFolderStatus { Ok, NoHome, InUse, Failed, ReadOnly };
    struct DataFolderResult {
        DataFolderStatus status = DataFolderStatus::Ok;
        std::string message;
    };
    static DataFolderResult openDataFolder();

    // The folder that holds the packaged resources (--resources, TIBBET_RESOURCES, resources/ beside the
    // executable, or ../share/tibbet-run from it when installed).
    static const std::string& resourcesPath();
    static void setResourcesPath(const std::string& path);

    static void quit();
    static bool quitRequested();
    static bool isQuitting(); // set once quitting has begun (OnApplicationQuit is being sent)
    static void setQuitting(bool quitting);
    static void resetForTests();

    static int screenWidth();
    static int screenHeight();
    static void setScreenSize(int width, int height);
    static float screenDpi();

    static std::string deviceModel();
    static std::string operatingSystem();
    static bool isHeadless();
    static void setHeadless(bool headless);
};

// The lock file in the data folder; its lock, not the file, says the folder is in use.
inline constexpr const char* LOCK_FILE_NAME = "tibbet-run.lock";

// An exclusive lock on DIR's lock file, never through a link: the descriptor (kept open to hold the
// lock), -2 when another open of it holds the lock, LOCK_NOT_NEEDED when DIR takes no write and has no
// lock file, -1 on any other failure (error says why).
inline constexpr int LOCK_NOT_NEEDED = -3;
int lockFolder(const std::string& dir, std::string& error);

} // namespace engine
