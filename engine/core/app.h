// The running application: product name, version, the persistent data folder, quitting, and what the
// device reports of itself.
#pragma once

#include <string>

namespace engine {

class App {
public:
    static const std::string& productName(); // "Tibbet Run"
    static const std::string& version();

    // The data folder: --data-dir, else $XDG_DATA_HOME/tibbet-run, else ~/.local/share/tibbet-run.
    // Created on first use.
    static const std::string& persistentDataPath();
    static void setPersistentDataPath(const std::string& path);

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

} // namespace engine
