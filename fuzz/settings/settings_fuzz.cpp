// The settings file as a player or a packager may have written it: any bytes where the JSON object is
// expected, read through load() and every getter of every key the game knows.
#include "engine/core/log.h"
#include "engine/services/settings.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

const std::string& scratchFile() {
    static const std::string path = [] {
        namespace fs = std::filesystem;
        std::error_code ec;
        fs::path base = fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
        std::string pattern = (base / "tibbet-settings-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        engine::Log::setConsoleEnabled(false);
        return (fs::path(pattern) / "settings.json").string();
    }();
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string& path = scratchFile();
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    engine::Settings::reset();
    (void)engine::Settings::load(path);
    for (const engine::SettingsKey& key : engine::Settings::knownKeys()) {
        (void)engine::Settings::getString(key.name);
        (void)engine::Settings::getInt(key.name, -1);
        (void)engine::Settings::getDouble(key.name, -1.0);
        (void)engine::Settings::getBool(key.name, true);
        (void)engine::Settings::display(key.name);
    }
    return 0;
}
