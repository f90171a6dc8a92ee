// The settings file as a player or a packager may have written it: any bytes where the JSON object is
// expected, read through load() and every getter of every key the game knows.
#include "engine/services/settings.h"
#include "fuzz/scratch_file.h"

#include <cstdint>
#include <fstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = fuzzScratchFile("tibbet-settings-fuzz", "settings.json");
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
