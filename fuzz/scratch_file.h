// For fuzz targets whose reader takes a file: one path in a fresh folder of the process's own (in memory
// under /dev/shm where there is one, as the fuzzer writes it thousands of times a second), made on the
// first call; the console log goes quiet with it.
#pragma once

#include "engine/core/log.h"

#include <cstdlib>
#include <filesystem>
#include <string>

inline std::string fuzzScratchFile(const std::string& folderPrefix, const std::string& fileName) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path base = fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
    std::string pattern = (base / (folderPrefix + "-XXXXXX")).string();
    if (!mkdtemp(pattern.data())) std::abort();
    engine::Log::setConsoleEnabled(false);
    return (fs::path(pattern) / fileName).string();
}
