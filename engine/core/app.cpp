#include "engine/core/app.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>

#ifndef TIBBET_VERSION
#define TIBBET_VERSION "0.1.0"
#endif

namespace engine {
namespace {

struct AppState {
    std::string dataPath;
    bool dataPathMade = false;
    std::string resourcesPath;
    bool quitRequested = false;
    bool quitting = false;
    int width = 640;
    int height = 1136;
    bool headless = true;
};

AppState& st() {
    static AppState s;
    return s;
}

std::string defaultDataPath() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg) return (std::filesystem::path(xdg) / "tibbet-run").string();
    const char* home = std::getenv("HOME");
    if (home && *home) return (std::filesystem::path(home) / ".local/share/tibbet-run").string();
    return (std::filesystem::temp_directory_path() / "tibbet-run").string();
}

std::string defaultResourcesPath() {
    const char* env = std::getenv("TIBBET_RESOURCES");
    if (env && *env) return env;
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        auto beside = exe.parent_path() / "resources";
        if (std::filesystem::exists(beside, ec)) return beside.string();
        // An installed game: bin/tibbet-run with its resources in share/tibbet-run.
        auto installed = exe.parent_path().parent_path() / "share" / "tibbet-run";
        if (std::filesystem::exists(installed, ec)) return installed.string();
    }
    return "resources";
}

} // namespace

const std::string& App::productName() {
    static const std::string name = "Tibbet Run";
    return name;
}

const std::string& App::version() {
    static const std::string v = TIBBET_VERSION;
    return v;
}

const std::string& App::persistentDataPath() {
    AppState& s = st();
    if (s.dataPath.empty()) s.dataPath = defaultDataPath();
    if (!s.dataPathMade) {
        std::error_code ec;
        std::filesystem::create_directories(s.dataPath, ec);
        s.dataPathMade = true;
    }
    return s.dataPath;
}

void App::setPersistentDataPath(const std::string& path) {
    st().dataPath = path;
    st().dataPathMade = false;
}

const std::string& App::resourcesPath() {
    AppState& s = st();
    if (s.resourcesPath.empty()) s.resourcesPath = defaultResourcesPath();
    return s.resourcesPath;
}

void App::setResourcesPath(const std::string& path) {
    st().resourcesPath = path;
}

void App::quit() {
    st().quitRequested = true;
}
bool App::quitRequested() {
    return st().quitRequested;
}
bool App::isQuitting() {
    return st().quitting;
}
void App::setQuitting(bool quitting) {
    st().quitting = quitting;
}

void App::resetForTests() {
    AppState& s = st();
    s.quitRequested = false;
    s.quitting = false;
}

int App::screenWidth() {
    return st().width;
}
int App::screenHeight() {
    return st().height;
}
void App::setScreenSize(int width, int height) {
    st().width = width;
    st().height = height;
}
float App::screenDpi() {
    return 326.0f;
}

std::string App::deviceModel() {
    std::ifstream f("/sys/devices/virtual/dmi/id/product_name");
    std::string model;
    if (f && std::getline(f, model) && !model.empty()) return model;
    return "Linux desktop";
}

std::string App::operatingSystem() {
    std::ifstream f("/etc/os-release");
    std::string line;
    while (std::getline(f, line)) {
        if (line.rfind("PRETTY_NAME=", 0) == 0) {
            std::string v = line.substr(12);
            if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
            return v;
        }
    }
    return "Linux";
}

bool App::isHeadless() {
    return st().headless;
}
void App::setHeadless(bool headless) {
    st().headless = headless;
}

} // namespace engine
